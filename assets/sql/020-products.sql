-- The product catalogue: everything the player can own or place. Read by column position.

CREATE TABLE products (
    productid        INTEGER PRIMARY KEY,  --  0 key
    name             TEXT,                 --  1
    description      TEXT,                 --  2
    size_x           INTEGER,              --  3 footprint along x, in tiles
    size_y           INTEGER,              --  4 footprint along y, in tiles
    categoryid       INTEGER,              --  5 categories.categoryid
    elementid        INTEGER,              --  6 main element (dragons, habitats)
    element_ids      TEXT,                 --  7 further element ids joined by ","; "0" when none
    unlock_levels    TEXT,                 --  8 unlock level, or unlock level ";" levels of each copy joined by ","
    build_time       TEXT,                 --  9 hatch time of a dragon, removal time of an obstacle, shop time text
    breed_time       TEXT,                 -- 10 breeding duration of a dragon
    experience       INTEGER,              -- 11 experience for buying, building or clearing
    price            TEXT,                 -- 12 reward string, used when there are no level rows
    sell_price       TEXT,                 -- 13 reward string; an obstacle's removal price
    coins_per_minute INTEGER,              -- 14 dragons: coins per minute per level; production: yield per cycle
    cycle_time       TEXT,                 -- 15 production cycle; a dragon's own timer and rate unit
    builder_needed   INTEGER,              -- 16 0 no builder needed, 1 a free builder is needed
    yield_type       INTEGER,              -- 17 resource type of a crop or production yield
    max_level        INTEGER,              -- 18 highest level
    extra_text       TEXT,                 -- 19
    coming_soon      INTEGER,              -- 20 non-zero: not yet available
    breed_weight     INTEGER,              -- 21
    skeleton_scales  TEXT,                 -- 22 skeleton scale of the three age stages joined by ";"
    store_scale      TEXT,                 -- 23 skeleton scale in shop cells
    walk_speed       TEXT,                 -- 24 walking speed class, or two numbers joined by ","
    rarity           TEXT,                 -- 25 1 common .. 5 legendary
    ext1             TEXT,                 -- 26
    ext2             TEXT,                 -- 27
    ext3             TEXT,                 -- 28
    ext4             TEXT,                 -- 29
    ext5             TEXT,                 -- 30
    ext6             TEXT,                 -- 31
    ext7             TEXT,                 -- 32
    sku              TEXT                  -- 33 store identifier
);

-- Farm (category 1): 1001 is the farm house whose level rows every farm object follows; 1002 a plot
INSERT INTO products VALUES (1001, 'Farm House', 'Harvests every plot at once', 4, 4, 1, 0, '0', '1;1', '0', '0', 0, '1,0', '1,0', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (1002, 'Farm Plot', 'Grows crops that feed your dragons', 3, 3, 1, 0, '0', '1', '0', '0', 5, '1,100', '1,25', 0, '0', 0, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Crops (category 101): food per harvest and growing time are in their level rows, one per farm level
INSERT INTO products VALUES (1101, 'Sunberries', '0', 1, 1, 101, 0, '0', '1', '0', '0', 0, '1,10', '1,0', 0, '0', 0, 3, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (1102, 'Golden Wheat', '0', 1, 1, 101, 0, '0', '2', '0', '0', 0, '1,40', '1,0', 0, '0', 0, 3, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (1103, 'Moon Melons', '0', 1, 1, 101, 0, '0', '4', '0', '0', 0, '1,150', '1,0', 0, '0', 0, 3, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (1104, 'Fire Peppers', '0', 1, 1, 101, 0, '0', '7', '0', '0', 0, '1,500', '1,0', 0, '0', 0, 3, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Production buildings (category 2): a fixed yield every cycle
INSERT INTO products VALUES (2001, 'Fruit Press', 'Presses fruit into dragon food', 3, 3, 2, 0, '0', '2;2,9', '5m', '0', 20, '1,800', '1,200', 40, '20m', 1, 3, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (2002, 'Gold Mine', 'Digs up coins', 3, 3, 2, 0, '0', '3;3,12', '10m', '0', 30, '1,1500', '1,375', 100, '30m', 1, 1, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Dragons (category 3): element, further elements, rarity and skeleton scales (young;middle;adult). A
-- dragon's name is its own ("Cinder"): the store, the alerts and the goals add the theme word
INSERT INTO products VALUES (3001, 'Pebble', 'A sturdy friend made of soil and stone', 1, 1, 3, 2, '0', '1', '30s', '30s', 10, '1,100', '1,25', 2, '1m', 0, 0, 10, '0', 0, 10, '0.30;0.40;0.50', '0.5', '2', '1', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3002, 'Cinder', 'Hot-headed and quick', 1, 1, 3, 1, '0', '1', '5m', '10m', 20, '1,500', '1,125', 3, '1m', 0, 0, 10, '0', 0, 10, '0.30;0.40;0.50', '0.5', '3', '1', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3003, 'Ripple', 'Calm as a lake, strong as a wave', 1, 1, 3, 3, '0', '4', '30m', '1h', 40, '2,30', '1,375', 3, '1m', 0, 0, 10, '0', 0, 10, '0.30;0.40;0.50', '0.5', '2', '1', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3004, 'Gale', 'Rides the thunder', 1, 1, 3, 4, '0', '6', '1h', '2h', 60, '1,3000', '1,750', 4, '1m', 0, 0, 10, '0', 0, 8, '0.30;0.42;0.52', '0.5', '4', '1', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3005, 'Bramble', 'Sleeps among the roots', 1, 1, 3, 5, '0', '8', '2h', '3h', 80, '1,5000', '1,1250', 4, '1m', 0, 0, 10, '0', 0, 8, '0.30;0.42;0.52', '0.5', '1', '1', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3006, 'Magma', 'Born where earth meets fire', 1, 1, 3, 2, '1', '10', '4h', '6h', 120, '1,8000', '1,2000', 5, '1m', 0, 0, 10, '0', 0, 6, '0.32;0.44;0.55', '0.5', '2', '2', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3007, 'Surge', 'Brings the rain with the waves', 1, 1, 3, 3, '4', '12', '6h', '8h', 150, '1,12000', '1,3000', 5, '1m', 0, 0, 10, '0', 0, 6, '0.32;0.44;0.55', '0.5', '3', '2', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3008, 'Vapor', 'Hisses when it laughs', 1, 1, 3, 1, '3', '14', '8h', '10h', 180, '1,16000', '1,4000', 6, '1m', 0, 0, 10, '0', 0, 6, '0.32;0.44;0.55', '0.5', '1,2', '2', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3009, 'Anvil', 'Scales like polished armour', 1, 1, 3, 6, '0', '15', '10h', '12h', 220, '1,25000', '1,6250', 7, '1m', 0, 0, 10, '0', 0, 4, '0.35;0.47;0.58', '0.5', '2', '3', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3010, 'Glimmer', 'Shines in every colour', 1, 1, 3, 2, '1,3', '18', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 2, '0.35;0.48;0.60', '0.5', '3', '4', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3011, 'Elder', 'Older than the islands', 1, 1, 3, 12, '0', '25', '1d', '2d', 500, '2,500', '1,20000', 10, '1m', 0, 0, 10, '0', 0, 1, '0.38;0.50;0.65', '0.5', '1,3', '5', '0', '0', '0', '0', '0', '0', '0', '0');

-- Chest dragons (category 3): the watch-ads chests' prizes, sold for gems from the late levels; Amber
-- is sun and fire, so it lives in a fire habitat
INSERT INTO products VALUES (3501, 'Ruby', 'Earned with a chest of watched videos', 1, 1, 3, 1, '0', '32', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.34;0.46;0.57', '0.5', '2', '3', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3502, 'Sapphire', 'Earned with a chest of watched videos', 1, 1, 3, 3, '0', '34', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.34;0.46;0.57', '0.5', '2', '3', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3504, 'Emerald', 'Earned with a chest of watched videos', 1, 1, 3, 5, '2', '36', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.35;0.48;0.60', '0.5', '2', '4', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3506, 'Amber', 'Earned with a chest of watched videos', 1, 1, 3, 10, '1', '38', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.35;0.47;0.58', '0.5', '2', '4', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3507, 'Diamond', 'Earned with a chest of watched videos', 1, 1, 3, 11, '3', '40', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.38;0.50;0.65', '0.5', '2', '5', '0', '0', '0', '0', '0', '0', '0', '0');

-- Pack dragons (category 3): the timed pack offer's prizes, sold for gems from the late levels
INSERT INTO products VALUES (3626, 'Dawn', 'Comes with the first pack of the offer', 1, 1, 3, 1, '0', '26', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.34;0.46;0.57', '0.5', '2', '3', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3627, 'Dusk', 'Comes with the second pack of the offer', 1, 1, 3, 3, '0', '28', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.34;0.46;0.57', '0.5', '2', '4', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3628, 'Comet', 'Comes with the third pack of the offer', 1, 1, 3, 5, '0', '30', '12h', '1d', 300, '2,150', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.35;0.48;0.60', '0.5', '2', '5', '0', '0', '0', '0', '0', '0', '0', '0');

-- Habitats (category 5): the element they house; price, capacity and dragon slots per level are level rows.
-- A habitat's name is a place ("Emberpit"): the store and the goals add "Habitat"
INSERT INTO products VALUES (5001, 'Rockhollow', 'Home for dragons of its element', 4, 4, 5, 2, '0', '1;1,3,7,12', '1m', '0', 20, '1,250', '1,60', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (5002, 'Emberpit', 'Home for dragons of its element', 4, 4, 5, 1, '0', '1;1,5,9,14', '1m', '0', 20, '1,250', '1,60', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (5003, 'Tidepool', 'Home for dragons of its element', 4, 4, 5, 3, '0', '4;4,8,13', '1m', '0', 40, '1,500', '1,250', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (5004, 'Skypeak', 'Home for dragons of its element', 4, 4, 5, 4, '0', '6;6,11,16', '1m', '0', 60, '1,750', '1,500', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (5005, 'Mossglade', 'Home for dragons of its element', 4, 4, 5, 5, '0', '8;8,13,18', '1m', '0', 80, '1,1000', '1,750', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (5006, 'Ironforge', 'Home for dragons of its element', 4, 4, 5, 6, '0', '15;15,20', '1m', '0', 150, '1,2000', '1,2500', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (5007, 'Elderstone', 'Home for dragons of its element', 4, 4, 5, 12, '0', '25;25', '1m', '0', 300, '1,3000', '2,50', 0, '0', 1, 0, 5, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Decorations (category 8)
INSERT INTO products VALUES (8001, 'Flower Bed', '0', 1, 1, 8, 0, '0', '1', '0', '0', 2, '1,100', '1,25', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (8002, 'Stone Lantern', '0', 1, 1, 8, 0, '0', '2', '0', '0', 4, '1,250', '1,60', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (8003, 'Park Bench', '0', 2, 1, 8, 0, '0', '3', '0', '0', 6, '1,400', '1,100', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (8004, 'Palm Tree', '0', 1, 1, 8, 0, '0', '5', '0', '0', 8, '1,600', '1,150', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (8005, 'Fountain', '0', 2, 2, 8, 0, '0', '8', '0', '0', 15, '2,5', '2,1', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (8006, 'Dragon Statue', '0', 2, 2, 8, 0, '0', '12', '0', '0', 30, '2,20', '2,5', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), rocks: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9001, 'Small Rock', '0', 1, 1, 9, 0, '0', '1', '10s', '0', 2, '1,0', '1,20', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9002, 'Mossy Rock', '0', 2, 2, 9, 0, '0', '1', '10s', '0', 3, '1,0', '1,30', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9003, 'Cracked Rock', '0', 2, 2, 9, 0, '0', '1', '10s', '0', 4, '1,0', '1,40', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9004, 'Rock Pile', '0', 2, 2, 9, 0, '0', '1', '10s', '0', 5, '1,0', '1,50', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9005, 'Grey Boulder', '0', 2, 2, 9, 0, '0', '1', '10s', '0', 6, '1,0', '1,60', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), bushes: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9006, 'Thorn Bush', '0', 1, 1, 9, 0, '0', '1', '20s', '0', 4, '1,0', '1,40', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9007, 'Berry Bush', '0', 2, 2, 9, 0, '0', '1', '20s', '0', 5, '1,0', '1,50', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9008, 'Round Bush', '0', 2, 2, 9, 0, '0', '1', '20s', '0', 6, '1,0', '1,60', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9009, 'Wild Shrub', '0', 2, 2, 9, 0, '0', '1', '20s', '0', 7, '1,0', '1,70', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9010, 'Tall Grass', '0', 2, 2, 9, 0, '0', '1', '20s', '0', 8, '1,0', '1,80', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), trees: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9011, 'Young Pine', '0', 2, 2, 9, 0, '0', '1', '30s', '0', 6, '1,0', '1,60', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9012, 'Old Oak', '0', 2, 2, 9, 0, '0', '1', '30s', '0', 7, '1,0', '1,70', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9013, 'Birch', '0', 2, 2, 9, 0, '0', '1', '30s', '0', 8, '1,0', '1,80', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9014, 'Willow', '0', 2, 2, 9, 0, '0', '1', '30s', '0', 9, '1,0', '1,90', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9015, 'Twisted Tree', '0', 2, 2, 9, 0, '0', '1', '30s', '0', 10, '1,0', '1,100', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), stumps and logs: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9016, 'Tree Stump', '0', 2, 2, 9, 0, '0', '1', '1m', '0', 8, '1,0', '1,80', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9017, 'Rotten Log', '0', 2, 2, 9, 0, '0', '1', '1m', '0', 9, '1,0', '1,90', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9018, 'Fallen Log', '0', 2, 2, 9, 0, '0', '1', '1m', '0', 10, '1,0', '1,100', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9019, 'Root Knot', '0', 2, 2, 9, 0, '0', '1', '1m', '0', 11, '1,0', '1,110', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9020, 'Hollow Stump', '0', 2, 2, 9, 0, '0', '1', '1m', '0', 12, '1,0', '1,120', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), ferns and mushrooms: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9021, 'Fern Patch', '0', 1, 1, 9, 0, '0', '1', '2m', '0', 10, '1,0', '1,100', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9022, 'Mushroom Ring', '0', 1, 1, 9, 0, '0', '1', '2m', '0', 11, '1,0', '1,110', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9023, 'Toadstools', '0', 2, 2, 9, 0, '0', '1', '2m', '0', 12, '1,0', '1,120', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9024, 'Moss Mound', '0', 2, 2, 9, 0, '0', '1', '2m', '0', 13, '1,0', '1,130', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), beach: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9026, 'Sand Dune', '0', 2, 2, 9, 0, '0', '1', '3m', '0', 12, '1,0', '1,120', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9027, 'Driftwood', '0', 2, 2, 9, 0, '0', '1', '3m', '0', 13, '1,0', '1,130', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9028, 'Shell Heap', '0', 2, 2, 9, 0, '0', '1', '3m', '0', 14, '1,0', '1,140', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9030, 'Coral Stone', '0', 2, 2, 9, 0, '0', '1', '3m', '0', 16, '1,0', '1,160', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), snow and ice: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9031, 'Snow Pile', '0', 2, 2, 9, 0, '0', '1', '5m', '0', 14, '1,0', '1,140', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9032, 'Ice Block', '0', 2, 2, 9, 0, '0', '1', '5m', '0', 15, '1,0', '1,150', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9034, 'Frost Rock', '0', 2, 2, 9, 0, '0', '1', '5m', '0', 17, '1,0', '1,170', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9035, 'Icicle Stone', '0', 2, 2, 9, 0, '0', '1', '5m', '0', 18, '1,0', '1,180', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), desert: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9036, 'Dry Bush', '0', 2, 2, 9, 0, '0', '1', '8m', '0', 16, '1,0', '1,160', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9037, 'Cactus', '0', 2, 2, 9, 0, '0', '1', '8m', '0', 17, '1,0', '1,170', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9038, 'Desert Rock', '0', 2, 2, 9, 0, '0', '1', '8m', '0', 18, '1,0', '1,180', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9039, 'Bone Pile', '0', 2, 2, 9, 0, '0', '1', '8m', '0', 19, '1,0', '1,190', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), jungle: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9041, 'Vine Tangle', '0', 2, 2, 9, 0, '0', '1', '10m', '0', 18, '1,0', '1,180', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9042, 'Jungle Fern', '0', 2, 2, 9, 0, '0', '1', '10m', '0', 19, '1,0', '1,190', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9043, 'Palm Stump', '0', 2, 2, 9, 0, '0', '1', '10m', '0', 20, '1,0', '1,200', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9045, 'Liana Knot', '0', 2, 2, 9, 0, '0', '1', '10m', '0', 22, '1,0', '1,220', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), volcanic: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9046, 'Ash Heap', '0', 2, 2, 9, 0, '0', '1', '15m', '0', 20, '1,0', '1,200', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9047, 'Lava Rock', '0', 2, 2, 9, 0, '0', '1', '15m', '0', 21, '1,0', '1,210', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9048, 'Charred Log', '0', 2, 2, 9, 0, '0', '1', '15m', '0', 22, '1,0', '1,220', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9049, 'Smoking Vent', '0', 2, 2, 9, 0, '0', '1', '15m', '0', 23, '1,0', '1,230', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9050, 'Obsidian', '0', 2, 2, 9, 0, '0', '1', '15m', '0', 24, '1,0', '1,240', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), crystals: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9051, 'Crystal Shard', '0', 2, 2, 9, 0, '0', '1', '20m', '0', 22, '1,0', '1,220', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9052, 'Crystal Cluster', '0', 2, 2, 9, 0, '0', '1', '20m', '0', 23, '1,0', '1,230', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9053, 'Glow Stone', '0', 2, 2, 9, 0, '0', '1', '20m', '0', 24, '1,0', '1,240', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9054, 'Amethyst', '0', 2, 2, 9, 0, '0', '1', '20m', '0', 25, '1,0', '1,250', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), ruins: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9056, 'Old Ruin', '0', 2, 2, 9, 0, '0', '1', '30m', '0', 24, '1,0', '1,240', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9057, 'Broken Pillar', '0', 2, 2, 9, 0, '0', '1', '30m', '0', 25, '1,0', '1,250', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9058, 'Stone Arch', '0', 2, 2, 9, 0, '0', '1', '30m', '0', 26, '1,0', '1,260', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9059, 'Mossy Wall', '0', 2, 2, 9, 0, '0', '1', '30m', '0', 27, '1,0', '1,270', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9060, 'Fallen Statue', '0', 2, 2, 9, 0, '0', '1', '30m', '0', 28, '1,0', '1,280', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Obstacles (category 9), shadow: removal time, removal price (sell price column), experience
INSERT INTO products VALUES (9061, 'Shadow Bush', '0', 2, 2, 9, 0, '0', '1', '45m', '0', 26, '1,0', '1,260', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9063, 'Black Rock', '0', 2, 2, 9, 0, '0', '1', '45m', '0', 28, '1,0', '1,280', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9064, 'Gloom Tree', '0', 2, 2, 9, 0, '0', '1', '45m', '0', 29, '1,0', '1,290', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (9065, 'Night Stone', '0', 2, 2, 9, 0, '0', '1', '45m', '0', 30, '1,0', '1,300', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Nursery (category 11): one egg slot per level, upgraded with gems up to its highest level
INSERT INTO products VALUES (111, 'Nursery', 'Keeps eggs warm until they hatch', 4, 4, 11, 0, '0', '1;1,10,20', '1m', '0', 20, '1,500', '1,100', 0, '0', 1, 0, 4, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Breeding lab (category 12): crosses two dragons into an egg
INSERT INTO products VALUES (121, 'Breeding Lab', 'Cross two dragons to find new ones', 4, 4, 12, 0, '0', '4;4', '1m', '0', 50, '1,2000', '1,500', 0, '0', 1, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Special buildings (category 13): movie theatre, ship yard, portal and tower, one of each
INSERT INTO products VALUES (131, 'Movie Theatre', 'Watch a movie for a reward', 4, 4, 13, 0, '0', '1;1', '0', '0', 0, '1,0', '1,0', 0, '0', 0, 0, 1, '0', 0, 0, '1;1;1', '1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (132, 'Ship Yard', 'Fill ship orders with orbs', 5, 5, 13, 0, '0', '1;1', '0', '0', 0, '1,0', '1,0', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (133, 'Portal', 'Send dragons to gather orbs', 4, 4, 13, 0, '0', '1;1', '0', '0', 0, '1,0', '1,0', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (134, 'Tower', 'Climb the tower of rising opponents', 4, 4, 13, 0, '0', '10;10', '0', '0', 0, '1,0', '1,0', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Builder huts (category 403): each hut brings one more builder; priced in gems by the number owned
INSERT INTO products VALUES (4301, 'Builder''s Hut', 'Home of one more builder', 3, 3, 403, 0, '0', '1;1,5,10,15,20', '0', '0', 0, '2,0', '1,0', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Event buildings (category 404 of main category 4): plain objects that stand and can be sold
INSERT INTO products VALUES (4041, 'Market Stall', 'A stall for the island market', 2, 2, 404, 0, '0', '1', '0', '0', 5, '1,300', '1,75', 0, '0', 0, 0, 1, '0', 0, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Jigsaw dragons (category 3): won by finishing a jigsaw, never offered in the store (-99)
INSERT INTO products VALUES (3551, 'Puzzle', 'Pieced together from a jigsaw', 1, 1, 3, 2, '0', '-99', '2h', '3h', 80, '1,5000', '1,1250', 4, '1m', 0, 0, 10, '0', 0, 0, '0.30;0.42;0.52', '0.5', '2', '2', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3552, 'Mosaic', 'Pieced together from a jigsaw', 1, 1, 3, 1, '0', '-99', '4h', '6h', 120, '1,8000', '1,2000', 5, '1m', 0, 0, 10, '0', 0, 0, '0.32;0.44;0.55', '0.5', '3', '2', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3553, 'Riddle', 'Pieced together from a jigsaw', 1, 1, 3, 3, '0', '-99', '6h', '8h', 150, '1,12000', '1,3000', 5, '1m', 0, 0, 10, '0', 0, 0, '0.32;0.44;0.55', '0.5', '2', '3', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3554, 'Tangram', 'Pieced together from a jigsaw', 1, 1, 3, 4, '0', '-99', '8h', '10h', 180, '2,150', '1,4000', 6, '1m', 0, 0, 10, '0', 0, 0, '0.35;0.47;0.58', '0.5', '4', '3', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO products VALUES (3555, 'Enigma', 'Pieced together from a jigsaw', 1, 1, 3, 5, '2', '-99', '12h', '1d', 300, '2,300', '1,10000', 8, '1m', 0, 0, 10, '0', 0, 0, '0.35;0.48;0.60', '0.5', '1', '4', '0', '0', '0', '0', '0', '0', '0', '0');
