-- The dragon sets of the dragon book. Read by column position; the book lists them by
-- collection_order. A set is paid once, when its dragons are all owned at level 1 or more.

CREATE TABLE collection_info (
    collectionid        INTEGER PRIMARY KEY,  --  0 key
    collection_name     TEXT,                 --  1 title shown on the set's row
    collection_text     TEXT,                 --  2
    collection_products TEXT,                 --  3 catalogue product ids joined by ","
    collection_order    INTEGER,              --  4 the order of the book
    collection_reward   TEXT,                 --  5 reward string of one item
    collection_type     INTEGER,              --  6
    ext1                TEXT,                 --  7
    ext2                TEXT,                 --  8
    ext3                TEXT,                 --  9
    ext4                TEXT,                 -- 10
    ext5                TEXT,                 -- 11
    ext6                TEXT,                 -- 12
    ext7                TEXT,                 -- 13
    ext8                TEXT,                 -- 14
    ext9                TEXT                  -- 15
);

-- The first set is the new player's two dragons, so a new book already shows a set complete.
INSERT INTO collection_info VALUES (1, 'Fire Friends', 'The first two friends of every island', '3001,3002', 1, '2,10', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO collection_info VALUES (2, 'Island Trio', 'Earth, fire and water', '3001,3002,3003', 2, '1,1000', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO collection_info VALUES (3, 'Four Winds', 'They bring the weather', '3003,3004,3005,3006', 3, '2,20', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO collection_info VALUES (4, 'Elements Five', 'One of each first element', '3001,3002,3003,3004,3005', 4, '1,5000', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO collection_info VALUES (5, 'Six of the Sky', 'The rare ones', '3006,3007,3008,3009,3010,3011', 5, '2,30', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO collection_info VALUES (6, 'Gifts and Puzzles', 'From the offers and the jigsaws', '3626,3627,3628,3551,3552,3553,3554,3555', 6, '2,50', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO collection_info VALUES (7, 'The Great Ten', 'Ten dragons of the islands', '3001,3002,3003,3004,3005,3006,3007,3008,3009,3010', 7, '1,20000', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
