-- The elements of the dragons, with the weight that sizes generated opponent teams.

CREATE TABLE elements (
    elementid     INTEGER PRIMARY KEY,  --  0 key
    element_name  TEXT,                 --  1
    element_order INTEGER,              --  2
    weight        REAL,                 --  3 strength weight of the element
    ext1          TEXT,                 --  4
    ext2          TEXT,                 --  5
    ext3          TEXT,                 --  6
    ext4          TEXT,                 --  7
    ext5          TEXT,                 --  8
    ext6          TEXT,                 --  9
    ext7          TEXT,                 -- 10
    ext8          TEXT,                 -- 11
    ext9          TEXT                  -- 12
);

-- Base elements
INSERT INTO elements VALUES (1, 'Fire', 1, 1.0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (2, 'Earth', 2, 1.0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (3, 'Water', 3, 1.0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (4, 'Storm', 4, 1.0, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (5, 'Forest', 5, 1.0, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Strong elements
INSERT INTO elements VALUES (6, 'Iron', 6, 1.2, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (7, 'Spark', 7, 1.2, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (8, 'Frost', 8, 1.2, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Rare elements
INSERT INTO elements VALUES (9, 'Shadow', 9, 1.4, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (10, 'Sun', 10, 1.4, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO elements VALUES (11, 'Crystal', 11, 1.4, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Legendary element
INSERT INTO elements VALUES (12, 'Ancient', 12, 1.8, '0', '0', '0', '0', '0', '0', '0', '0', '0');
