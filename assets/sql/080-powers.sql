-- Powers, the attacks of the fighters.

CREATE TABLE power_info (
    powerid      INTEGER PRIMARY KEY,  --  0 key; each element has one power
    power_name   TEXT,                 --  1
    powe_type    INTEGER,              --  2
    unlock_level INTEGER,              --  3
    price        TEXT,                 --  4
    attack       INTEGER,              --  5
    stamina      INTEGER,              --  6 base stamina cost
    fighter_move INTEGER,              --  7 1 melee, 2 ranged
    ext1         TEXT,                 --  8
    ext2         TEXT,                 --  9
    ext3         TEXT,                 -- 10
    ext4         TEXT,                 -- 11
    ext5         TEXT,                 -- 12
    ext6         TEXT,                 -- 13
    ext7         TEXT,                 -- 14
    ext8         TEXT,                 -- 15
    ext9         TEXT                  -- 16
);

-- One power per element, the element at the end of each row
INSERT INTO power_info VALUES (8001, 'Rock Slam', 1, 1, '1,0', 30, 10, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Earth
INSERT INTO power_info VALUES (8002, 'Steel Claw', 1, 1, '1,0', 40, 15, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Iron
INSERT INTO power_info VALUES (8003, 'Flame Burst', 1, 1, '1,0', 30, 10, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Fire
INSERT INTO power_info VALUES (8004, 'Thunder Strike', 1, 1, '1,0', 30, 10, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Storm
INSERT INTO power_info VALUES (8005, 'Tidal Wave', 1, 1, '1,0', 30, 10, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Water
INSERT INTO power_info VALUES (8006, 'Vine Lash', 1, 1, '1,0', 30, 10, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Forest
INSERT INTO power_info VALUES (8007, 'Static Bolt', 1, 1, '1,0', 40, 15, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Spark
INSERT INTO power_info VALUES (8008, 'Solar Flare', 1, 1, '1,0', 50, 20, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Sun
INSERT INTO power_info VALUES (8009, 'Ice Shard', 1, 1, '1,0', 40, 15, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Frost
INSERT INTO power_info VALUES (8010, 'Night Fang', 1, 1, '1,0', 50, 20, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Shadow
INSERT INTO power_info VALUES (8011, 'Prism Beam', 1, 1, '1,0', 50, 20, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Crystal
INSERT INTO power_info VALUES (8012, 'Elder Roar', 1, 1, '1,0', 60, 25, 1, '0', '0', '0', '0', '0', '0', '0', '0', '0');  -- Ancient
