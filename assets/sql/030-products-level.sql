-- One row per product and level: habitats, the farm (all farm objects follow 1001) and the crops
-- (a crop has a row for every farm level). Read by column position.

CREATE TABLE products_level (
    primary_key   INTEGER PRIMARY KEY,  --  0 key
    productid     INTEGER,              --  1 products.productid
    levelid       INTEGER,              --  2 the product level this row describes
    user_level    INTEGER,              --  3 player level needed
    price         TEXT,                 --  4 reward string: upgrade price, a crop's planting price
    upgrade_time  TEXT,                 --  5 duration of the upgrade to this level
    experience    INTEGER,              --  6 experience per harvest of a crop
    extra_number1 INTEGER,              --  7
    capacity      INTEGER,              --  8 coin capacity of a habitat, food per harvest of a crop
    grow_time     TEXT,                 --  9 growing time of a crop
    extra_number2 INTEGER,              -- 10
    extra_text    TEXT,                 -- 11
    factor1       REAL,                 -- 12
    factor2       REAL,                 -- 13
    dragon_slots  INTEGER,              -- 14 dragons a habitat holds at this level
    expand_size   INTEGER,              -- 15 tiles a habitat grows by on both sides at this level
    ext1          TEXT,                 -- 16
    ext2          TEXT,                 -- 17
    ext3          TEXT,                 -- 18
    ext4          TEXT,                 -- 19
    ext5          TEXT,                 -- 20
    ext6          TEXT,                 -- 21
    ext7          TEXT,                 -- 22
    ext8          TEXT                  -- 23
);

-- Rockhollow Habitat (5001): price of each level, coin capacity, dragon slots, expand size
INSERT INTO products_level VALUES (1, 5001, 1, 1, '1,250', '1m', 0, 0, 300, '0', 0, '0', 0.0, 0.0, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (2, 5001, 2, 4, '1,1000', '30m', 0, 0, 800, '0', 0, '0', 0.0, 0.0, 3, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (3, 5001, 3, 8, '1,4000', '2h', 0, 0, 2000, '0', 0, '0', 0.0, 0.0, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (4, 5001, 4, 12, '1,12000', '6h', 0, 0, 5000, '0', 0, '0', 0.0, 0.0, 4, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (5, 5001, 5, 17, '1,30000', '12h', 0, 0, 10000, '0', 0, '0', 0.0, 0.0, 4, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Emberpit Habitat (5002): price of each level, coin capacity, dragon slots, expand size
INSERT INTO products_level VALUES (6, 5002, 1, 1, '1,250', '1m', 0, 0, 300, '0', 0, '0', 0.0, 0.0, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (7, 5002, 2, 4, '1,1000', '30m', 0, 0, 800, '0', 0, '0', 0.0, 0.0, 3, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (8, 5002, 3, 8, '1,4000', '2h', 0, 0, 2000, '0', 0, '0', 0.0, 0.0, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (9, 5002, 4, 12, '1,12000', '6h', 0, 0, 5000, '0', 0, '0', 0.0, 0.0, 4, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (10, 5002, 5, 17, '1,30000', '12h', 0, 0, 10000, '0', 0, '0', 0.0, 0.0, 4, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Tidepool Habitat (5003): price of each level, coin capacity, dragon slots, expand size
INSERT INTO products_level VALUES (11, 5003, 1, 4, '1,500', '1m', 0, 0, 600, '0', 0, '0', 0.0, 0.0, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (12, 5003, 2, 7, '1,2000', '30m', 0, 0, 1600, '0', 0, '0', 0.0, 0.0, 3, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (13, 5003, 3, 11, '1,8000', '2h', 0, 0, 4000, '0', 0, '0', 0.0, 0.0, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (14, 5003, 4, 15, '1,24000', '6h', 0, 0, 10000, '0', 0, '0', 0.0, 0.0, 4, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (15, 5003, 5, 20, '1,60000', '12h', 0, 0, 20000, '0', 0, '0', 0.0, 0.0, 4, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Skypeak Habitat (5004): price of each level, coin capacity, dragon slots, expand size
INSERT INTO products_level VALUES (16, 5004, 1, 6, '1,750', '1m', 0, 0, 900, '0', 0, '0', 0.0, 0.0, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (17, 5004, 2, 9, '1,3000', '30m', 0, 0, 2400, '0', 0, '0', 0.0, 0.0, 3, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (18, 5004, 3, 13, '1,12000', '2h', 0, 0, 6000, '0', 0, '0', 0.0, 0.0, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (19, 5004, 4, 17, '1,36000', '6h', 0, 0, 15000, '0', 0, '0', 0.0, 0.0, 4, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (20, 5004, 5, 22, '1,90000', '12h', 0, 0, 30000, '0', 0, '0', 0.0, 0.0, 4, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Mossglade Habitat (5005): price of each level, coin capacity, dragon slots, expand size
INSERT INTO products_level VALUES (21, 5005, 1, 8, '1,1000', '1m', 0, 0, 1200, '0', 0, '0', 0.0, 0.0, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (22, 5005, 2, 11, '1,4000', '30m', 0, 0, 3200, '0', 0, '0', 0.0, 0.0, 3, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (23, 5005, 3, 15, '1,16000', '2h', 0, 0, 8000, '0', 0, '0', 0.0, 0.0, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (24, 5005, 4, 19, '1,48000', '6h', 0, 0, 20000, '0', 0, '0', 0.0, 0.0, 4, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (25, 5005, 5, 24, '1,120000', '12h', 0, 0, 40000, '0', 0, '0', 0.0, 0.0, 4, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Ironforge Habitat (5006): price of each level, coin capacity, dragon slots, expand size
INSERT INTO products_level VALUES (26, 5006, 1, 15, '1,2000', '1m', 0, 0, 2400, '0', 0, '0', 0.0, 0.0, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (27, 5006, 2, 18, '1,8000', '30m', 0, 0, 6400, '0', 0, '0', 0.0, 0.0, 3, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (28, 5006, 3, 22, '1,32000', '2h', 0, 0, 16000, '0', 0, '0', 0.0, 0.0, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (29, 5006, 4, 26, '1,96000', '6h', 0, 0, 40000, '0', 0, '0', 0.0, 0.0, 4, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (30, 5006, 5, 31, '1,240000', '12h', 0, 0, 80000, '0', 0, '0', 0.0, 0.0, 4, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Elderstone Habitat (5007): price of each level, coin capacity, dragon slots, expand size
INSERT INTO products_level VALUES (31, 5007, 1, 25, '1,3000', '1m', 0, 0, 3600, '0', 0, '0', 0.0, 0.0, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (32, 5007, 2, 28, '1,12000', '30m', 0, 0, 9600, '0', 0, '0', 0.0, 0.0, 3, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (33, 5007, 3, 32, '1,48000', '2h', 0, 0, 24000, '0', 0, '0', 0.0, 0.0, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (34, 5007, 4, 36, '1,144000', '6h', 0, 0, 60000, '0', 0, '0', 0.0, 0.0, 4, 1, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (35, 5007, 5, 40, '1,360000', '12h', 0, 0, 120000, '0', 0, '0', 0.0, 0.0, 4, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Farm House (1001): the level table of every farm object, the house and the plots
INSERT INTO products_level VALUES (36, 1001, 1, 1, '1,0', '1m', 0, 0, 0, '0', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (37, 1001, 2, 3, '1,500', '10m', 0, 0, 0, '0', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (38, 1001, 3, 6, '1,2000', '1h', 0, 0, 0, '0', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (39, 1001, 4, 10, '1,6000', '3h', 0, 0, 0, '0', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (40, 1001, 5, 15, '1,15000', '8h', 0, 0, 0, '0', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Sunberries (1101) at farm levels 1 to 5: planting price, experience, food, growing time
INSERT INTO products_level VALUES (41, 1101, 1, 1, '1,10', '0', 1, 0, 20, '1m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (42, 1101, 2, 1, '1,10', '0', 1, 0, 25, '1m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (43, 1101, 3, 1, '1,10', '0', 1, 0, 30, '1m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (44, 1101, 4, 1, '1,10', '0', 1, 0, 35, '1m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (45, 1101, 5, 1, '1,10', '0', 1, 0, 40, '1m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Golden Wheat (1102) at farm levels 1 to 5: planting price, experience, food, growing time
INSERT INTO products_level VALUES (46, 1102, 1, 2, '1,40', '0', 3, 0, 60, '10m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (47, 1102, 2, 2, '1,40', '0', 3, 0, 75, '10m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (48, 1102, 3, 2, '1,40', '0', 3, 0, 90, '10m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (49, 1102, 4, 2, '1,40', '0', 3, 0, 105, '10m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (50, 1102, 5, 2, '1,40', '0', 3, 0, 120, '10m', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Moon Melons (1103) at farm levels 1 to 5: planting price, experience, food, growing time
INSERT INTO products_level VALUES (51, 1103, 1, 4, '1,150', '0', 8, 0, 200, '1h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (52, 1103, 2, 4, '1,150', '0', 8, 0, 250, '1h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (53, 1103, 3, 4, '1,150', '0', 8, 0, 300, '1h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (54, 1103, 4, 4, '1,150', '0', 8, 0, 350, '1h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (55, 1103, 5, 4, '1,150', '0', 8, 0, 400, '1h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');

-- Fire Peppers (1104) at farm levels 1 to 5: planting price, experience, food, growing time
INSERT INTO products_level VALUES (56, 1104, 1, 7, '1,500', '0', 20, 0, 600, '4h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (57, 1104, 2, 7, '1,500', '0', 20, 0, 750, '4h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (58, 1104, 3, 7, '1,500', '0', 20, 0, 900, '4h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (59, 1104, 4, 7, '1,500', '0', 20, 0, 1050, '4h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products_level VALUES (60, 1104, 5, 7, '1,500', '0', 20, 0, 1200, '4h', 0, '0', 0.0, 0.0, 0, 0, '0', '0', '0', '0', '0', '0', '0', '0');
