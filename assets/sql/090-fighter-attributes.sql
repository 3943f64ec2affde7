-- Base fighting values of every dragon. The powers follow the dragon's elements, main element first.

CREATE TABLE fighter_attributes (
    productid    INTEGER PRIMARY KEY,  --  0 products.productid of the dragon
    fighter_name TEXT,                 --  1 default name of a new fighter
    start_level  INTEGER,              --  2 fighter level of a newly placed dragon
    attack       INTEGER,              --  3
    defence      INTEGER,              --  4
    elemental    INTEGER,              --  5
    hp           INTEGER,              --  6
    stamina      INTEGER,              --  7
    speed        INTEGER,              --  8
    accuracy     INTEGER,              --  9
    powers       TEXT,                 -- 10 "power-level" entries joined by ";": the level from which each power is usable
    perks        TEXT,                 -- 11
    ext1         TEXT,                 -- 12
    ext2         TEXT,                 -- 13
    ext3         TEXT,                 -- 14
    ext4         TEXT,                 -- 15
    ext5         TEXT,                 -- 16
    ext6         TEXT,                 -- 17
    ext7         TEXT,                 -- 18
    ext8         TEXT,                 -- 19
    ext9         TEXT                  -- 20
);

-- Common dragons
INSERT INTO fighter_attributes VALUES (3001, 'Pebble', 1, 38, 30, 16, 120, 55, 10, 82, '8001-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3002, 'Cinder', 1, 42, 26, 16, 120, 55, 10, 82, '8003-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3003, 'Ripple', 1, 38, 26, 20, 120, 55, 10, 82, '8005-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3004, 'Gale', 1, 40, 26, 18, 120, 55, 10, 82, '8004-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3005, 'Bramble', 1, 38, 26, 20, 120, 55, 10, 82, '8006-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Uncommon dragons
INSERT INTO fighter_attributes VALUES (3006, 'Magma', 1, 46, 36, 22, 140, 60, 10, 84, '8001-1;8003-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3007, 'Surge', 1, 46, 32, 26, 140, 60, 10, 84, '8005-1;8004-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3008, 'Vapor', 1, 50, 32, 22, 140, 60, 10, 84, '8003-1;8005-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Rare dragons
INSERT INTO fighter_attributes VALUES (3009, 'Anvil', 1, 54, 42, 28, 160, 65, 10, 86, '8002-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Epic dragons
INSERT INTO fighter_attributes VALUES (3010, 'Glimmer', 1, 62, 48, 34, 180, 70, 10, 88, '8001-1;8003-5;8005-10', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Legendary dragons
INSERT INTO fighter_attributes VALUES (3011, 'Elder', 1, 74, 50, 40, 200, 75, 10, 90, '8012-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Video dragons
INSERT INTO fighter_attributes VALUES (3501, 'Blaze', 1, 56, 44, 30, 170, 68, 10, 88, '8003-1;8008-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3626, 'Dawn', 1, 56, 44, 30, 170, 68, 10, 88, '8003-1;8008-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3627, 'Dusk', 1, 56, 44, 30, 170, 68, 10, 88, '8005-1;8008-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3628, 'Comet', 1, 56, 44, 30, 170, 68, 10, 88, '8006-1;8008-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3502, 'Brook', 1, 56, 44, 30, 170, 68, 10, 88, '8005-1;8009-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3504, 'Thicket', 1, 60, 46, 32, 175, 70, 10, 88, '8006-1;8001-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3506, 'Dawn', 1, 64, 48, 36, 185, 72, 10, 88, '8008-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3507, 'Facet', 1, 70, 50, 38, 195, 74, 10, 88, '8011-1;8005-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Jigsaw dragons
INSERT INTO fighter_attributes VALUES (3551, 'Patch', 1, 30, 10, 20, 90, 60, 20, 84, '8001-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3552, 'Shard', 1, 48, 34, 24, 150, 62, 10, 85, '8003-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3553, 'Clue', 1, 52, 38, 26, 160, 64, 10, 86, '8005-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3554, 'Facet', 1, 56, 42, 30, 170, 66, 10, 87, '8002-1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO fighter_attributes VALUES (3555, 'Riddle', 1, 62, 46, 34, 180, 70, 10, 88, '8001-1;8005-5', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
