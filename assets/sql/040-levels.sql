-- Player levels: the experience at which each level is reached and the limits it sets.
-- Ids ascend with the level, so level n is row n.

CREATE TABLE levels (
    levelid       INTEGER PRIMARY KEY,  --  0 key: the player level
    experience    INTEGER,              --  1 experience at which the level is reached
    level_number2 INTEGER,              --  2
    level_number3 INTEGER,              --  3
    max_habitat   INTEGER,              --  4 habitats the player may own
    max_farm_plot INTEGER,              --  5 farm plots the player may own
    ext1          TEXT,                 --  6
    ext2          TEXT,                 --  7
    ext3          TEXT,                 --  8
    ext4          TEXT,                 --  9
    ext5          TEXT,                 -- 10
    ext6          TEXT,                 -- 11
    ext7          TEXT,                 -- 12
    ext8          TEXT,                 -- 13
    ext9          TEXT                  -- 14
);

-- Levels 1 to 10
INSERT INTO levels VALUES (1, 0, 0, 0, 3, 3, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (2, 30, 0, 0, 3, 3, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (3, 130, 0, 0, 3, 3, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (4, 360, 0, 0, 3, 4, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (5, 760, 0, 0, 4, 4, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (6, 1390, 0, 0, 4, 4, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (7, 2290, 0, 0, 4, 5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (8, 3520, 0, 0, 4, 5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (9, 5120, 0, 0, 5, 5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (10, 7150, 0, 0, 5, 6, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Levels 11 to 20
INSERT INTO levels VALUES (11, 9650, 0, 0, 5, 6, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (12, 12680, 0, 0, 5, 6, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (13, 16280, 0, 0, 6, 7, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (14, 20510, 0, 0, 6, 7, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (15, 25410, 0, 0, 6, 7, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (16, 31040, 0, 0, 6, 8, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (17, 37440, 0, 0, 7, 8, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (18, 44670, 0, 0, 7, 8, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (19, 52770, 0, 0, 7, 9, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (20, 61800, 0, 0, 7, 9, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Levels 21 to 30
INSERT INTO levels VALUES (21, 71800, 0, 0, 8, 9, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (22, 82830, 0, 0, 8, 10, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (23, 94930, 0, 0, 8, 10, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (24, 108160, 0, 0, 8, 10, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (25, 122560, 0, 0, 9, 11, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (26, 138190, 0, 0, 9, 11, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (27, 155090, 0, 0, 9, 11, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (28, 173320, 0, 0, 9, 12, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (29, 192920, 0, 0, 10, 12, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (30, 213950, 0, 0, 10, 12, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Levels 31 to 40
INSERT INTO levels VALUES (31, 236450, 0, 0, 10, 13, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (32, 260480, 0, 0, 10, 13, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (33, 286080, 0, 0, 11, 13, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (34, 313310, 0, 0, 11, 14, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (35, 342210, 0, 0, 11, 14, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (36, 372840, 0, 0, 11, 14, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (37, 405240, 0, 0, 12, 15, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (38, 439470, 0, 0, 12, 15, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (39, 475570, 0, 0, 12, 15, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO levels VALUES (40, 513600, 0, 0, 12, 16, '0', '0', '0', '0', '0', '0', '0', '0', '0');
