-- Kinds of worker. 1201 is the builder: one comes with a new island and one with each hut.

CREATE TABLE human_info (
    humanid           INTEGER PRIMARY KEY,  --  0 key
    human_name        TEXT,                 --  1
    human_description TEXT,                 --  2
    categoryid        INTEGER,              --  3 1002 builders, 1001 other workers
    unlock_level      INTEGER,              --  4
    max_level         INTEGER,              --  5
    experience        INTEGER,              --  6
    price             TEXT,                 --  7
    sell_price        TEXT,                 --  8
    work_time         TEXT,                 --  9
    capacity          INTEGER,              -- 10
    image_name        TEXT,                 -- 11
    skills            TEXT,                 -- 12
    perks             TEXT,                 -- 13
    speed             INTEGER,              -- 14
    work_type         INTEGER,              -- 15
    ext1              TEXT,                 -- 16
    ext2              TEXT,                 -- 17
    ext3              TEXT,                 -- 18
    ext4              TEXT,                 -- 19
    ext5              TEXT,                 -- 20
    ext6              TEXT,                 -- 21
    ext7              TEXT,                 -- 22
    ext8              TEXT                  -- 23
);

-- Builders (work type 3)
INSERT INTO human_info VALUES (1201, 'Builder', 'Builds and upgrades your buildings', 1002, 1, 1, 0, '2,0', '1,0', '0', 1, 'builder', '0', '0', 1, 3, '0', '0', '0', '0', '0', '0', '0', '0');

-- Other workers
INSERT INTO human_info VALUES (1101, 'Farmer', 'Tends the fields', 1001, 1, 1, 0, '1,0', '1,0', '0', 1, 'farmer', '0', '0', 1, 2, '0', '0', '0', '0', '0', '0', '0', '0');
