-- The islands. Island 1 is open for a new player; the others open at a level, for a price
-- and after a timer.

CREATE TABLE island_info (
    islandid     INTEGER PRIMARY KEY,  --  0 key, as in the tile map's land table
    island_name  TEXT,                 --  1
    unlock_level INTEGER,              --  2 player level needed to unlock
    unlock_price TEXT,                 --  3 reward string
    unlock_time  TEXT,                 --  4 duration of the unlock timer
    lock_tile    TEXT,                 --  5 "x,y": far corner of the 4 x 4 lock sign
    ext1         TEXT,                 --  6
    ext2         TEXT,                 --  7
    ext3         TEXT,                 --  8
    ext4         TEXT,                 --  9
    ext5         TEXT,                 -- 10
    ext6         TEXT,                 -- 11
    ext7         TEXT,                 -- 12
    ext8         TEXT,                 -- 13
    ext9         TEXT                  -- 14
);

-- Home island, open from the start
INSERT INTO island_info VALUES (1, 'Home Island', 1, '1,0', '0s', '0,0', '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Locked islands
INSERT INTO island_info VALUES (2, 'Misty Cliffs', 5, '1,5000', '2h', '186,76', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO island_info VALUES (3, 'Sunny Shore', 8, '1,15000', '6h', '131,74', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO island_info VALUES (4, 'Frost Peaks', 12, '1,40000', '12h', '62,62', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO island_info VALUES (5, 'Emerald Jungle', 16, '1,80000', '1d', '60,126', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO island_info VALUES (6, 'Ember Isle', 20, '2,300', '1d 12h', '68,194', '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO island_info VALUES (7, 'Crystal Reef', 25, '1,250000', '2d', '194,192', '0', '0', '0', '0', '0', '0', '0', '0', '0');
