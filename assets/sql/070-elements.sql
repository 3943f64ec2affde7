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

-- The damage multiplier of one element hitting another; a pair without a row deals plain damage.
CREATE TABLE element_factor (
    element_factorid INTEGER PRIMARY KEY,  --  0 key
    elementid1       INTEGER,              --  1 the hitting element
    elementid2       INTEGER,              --  2 the element that is hit
    factor           REAL,                 --  3
    ext1             TEXT,                 --  4
    ext2             TEXT,                 --  5
    ext3             TEXT,                 --  6
    ext4             TEXT,                 --  7
    ext5             TEXT,                 --  8
    ext6             TEXT,                 --  9
    ext7             TEXT,                 -- 10
    ext8             TEXT,                 -- 11
    ext9             TEXT                  -- 12
);

-- The circle of the base elements: Fire beats Forest, Forest beats Earth, Earth beats Storm,
-- Storm beats Water, Water beats Fire
INSERT INTO element_factor VALUES (1, 1, 5, 1.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (2, 5, 2, 1.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (3, 2, 4, 1.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (4, 4, 3, 1.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (5, 3, 1, 1.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- And the other way round
INSERT INTO element_factor VALUES (6, 5, 1, 0.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (7, 2, 5, 0.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (8, 4, 2, 0.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (9, 3, 4, 0.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO element_factor VALUES (10, 1, 3, 0.5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
