-- The maps and their battles. Group 1 holds the campaign valleys, played in map order; the other
-- maps belong to one battle kind each and carry its fight type as their id (1001 and 1002 the two
-- challenges, 1101 the tower, 1201 the daily fight).

CREATE TABLE map_info (
    mapid           INTEGER PRIMARY KEY,  --  0 key
    map_name        TEXT,                 --  1
    sku             TEXT,                 --  2
    levelid         INTEGER,              --  3
    map_order       INTEGER,              --  4 position within the group
    map_group       INTEGER,              --  5 1 the campaign
    unlock_price    TEXT,                 --  6
    unlock_time     TEXT,                 --  7
    unlock_loaction TEXT,                 --  8
    ext1            TEXT,                 --  9
    ext2            TEXT,                 -- 10
    ext3            TEXT,                 -- 11
    ext4            TEXT,                 -- 12
    ext5            TEXT,                 -- 13
    ext6            TEXT,                 -- 14
    ext7            TEXT,                 -- 15
    ext8            TEXT,                 -- 16
    ext9            TEXT                  -- 17
);

-- The campaign valleys
INSERT INTO map_info VALUES (1, 'Green Valley', 'map.1', 1, 1, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO map_info VALUES (2, 'Ember Valley', 'map.2', 5, 2, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO map_info VALUES (3, 'Frost Valley', 'map.3', 10, 3, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- The maps of the other battle kinds
INSERT INTO map_info VALUES (1001, 'Challenge Arena', 'map.1001', 1, 1, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO map_info VALUES (1002, 'Challenge Trial', 'map.1002', 1, 1, 3, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO map_info VALUES (1101, 'Tower', 'map.1101', 1, 1, 4, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO map_info VALUES (1201, 'Daily Fight', 'map.1201', 1, 1, 5, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

CREATE TABLE battle_info (
    battleid       INTEGER PRIMARY KEY,  --  0 key
    battle_name    TEXT,                 --  1
    sku            TEXT,                 --  2
    mapid          INTEGER,              --  3
    levelid        INTEGER,              --  4
    battle_order   INTEGER,              --  5
    battle_group   INTEGER,              --  6
    reward_value   TEXT,                 --  7 what a win pays
    stage_products TEXT,                 --  8 "0" for three generated opponents, else "product-level" entries
    ext2           TEXT,                 --  9
    ext3           TEXT,                 -- 10
    ext4           TEXT,                 -- 11
    ext5           TEXT,                 -- 12
    ext6           TEXT,                 -- 13
    ext7           TEXT,                 -- 14
    ext8           TEXT,                 -- 15
    ext9           TEXT                  -- 16
);

-- Green Valley: the first battle names its opponent, the last two dragons of its own
INSERT INTO battle_info VALUES (11, 'Meadow Watch', 'battle.11', 1, 1, 1, 1, '1,100;0,10', '3001-2', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (12, 'Hill Path', 'battle.12', 1, 1, 2, 1, '1,150;0,15', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (13, 'Valley Gate', 'battle.13', 1, 1, 3, 1, '1,200;0,20;2,1', '3002-3;3003-3', '0', '0', '0', '0', '0', '0', '0', '0');

-- Ember Valley
INSERT INTO battle_info VALUES (21, 'Ember 1', 'battle.21', 2, 5, 1, 1, '1,250;0,25', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (22, 'Ember 2', 'battle.22', 2, 5, 2, 1, '1,300;0,30', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (23, 'Ember 3', 'battle.23', 2, 5, 3, 1, '1,350;0,35', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (24, 'Ember 4', 'battle.24', 2, 5, 4, 1, '1,400;0,40', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (25, 'Ember 5', 'battle.25', 2, 5, 5, 1, '1,450;0,45', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Frost Valley
INSERT INTO battle_info VALUES (31, 'Frost 1', 'battle.31', 3, 10, 1, 1, '1,500;0,50', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (32, 'Frost 2', 'battle.32', 3, 10, 2, 1, '1,600;0,60', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (33, 'Frost 3', 'battle.33', 3, 10, 3, 1, '1,700;0,70', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (34, 'Frost 4', 'battle.34', 3, 10, 4, 1, '1,800;0,80', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (35, 'Frost 5', 'battle.35', 3, 10, 5, 1, '1,900;0,90', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- The first challenge's battles
INSERT INTO battle_info VALUES (1011, 'Arena 1', 'battle.1011', 1001, 1, 1, 2, '1,300;0,30', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1012, 'Arena 2', 'battle.1012', 1001, 1, 2, 2, '1,400;0,40', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1013, 'Arena 3', 'battle.1013', 1001, 1, 3, 2, '1,500;0,50', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1014, 'Arena 4', 'battle.1014', 1001, 1, 4, 2, '1,600;0,60', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1015, 'Arena 5', 'battle.1015', 1001, 1, 5, 2, '1,700;0,70', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- The second challenge's battle
INSERT INTO battle_info VALUES (1021, 'Trial', 'battle.1021', 1002, 1, 1, 3, '1,200;3,50', '3004-6', '0', '0', '0', '0', '0', '0', '0', '0');

-- The tower floor
INSERT INTO battle_info VALUES (1111, 'Tower Floor', 'battle.1111', 1101, 1, 1, 4, '1,500;2,2', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- The daily fight, in battle order
INSERT INTO battle_info VALUES (1211, 'Daily 1', 'battle.1211', 1201, 1, 1, 5, '1,1000;3,100', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1212, 'Daily 2', 'battle.1212', 1201, 1, 2, 5, '1,2000;3,200', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1213, 'Daily 3', 'battle.1213', 1201, 1, 3, 5, '1,3000;3,300', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1214, 'Daily 4', 'battle.1214', 1201, 1, 4, 5, '1,4000;3,400', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO battle_info VALUES (1215, 'Daily 5', 'battle.1215', 1201, 1, 5, 5, '1,5000;3,500', '0', '0', '0', '0', '0', '0', '0', '0', '0');
