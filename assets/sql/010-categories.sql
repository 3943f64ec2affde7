-- Product categories: a two-level tree. The island files every owned product under its main
-- category; the store lists a main category together with its sub-categories.

CREATE TABLE categories (
    categoryid     INTEGER PRIMARY KEY,  --  0 key
    category_name  TEXT,                 --  1 name shown on store tabs
    parent         INTEGER,              --  2 main category above this one; 0 for a main category
    category_order INTEGER,              --  3
    category_flag  INTEGER,              --  4
    ext1           TEXT,                 --  5
    ext2           TEXT,                 --  6
    ext3           TEXT,                 --  7
    ext4           TEXT,                 --  8
    ext5           TEXT                  --  9
);

-- Main categories
INSERT INTO categories VALUES (1, 'Farm', 0, 1, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (2, 'Production', 0, 2, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (3, 'Dragons', 0, 3, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (4, 'Business', 0, 4, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (5, 'Habitats', 0, 5, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (8, 'Decorations', 0, 6, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (9, 'Obstacles', 0, 7, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (11, 'Nursery', 0, 8, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (12, 'Breeding Lab', 0, 9, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (13, 'Special Buildings', 0, 10, 0, '0', '0', '0', '0', '0');

-- Sub-categories (404 is never shown as a store tab)
INSERT INTO categories VALUES (101, 'Crops', 1, 1, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (403, 'Builder Huts', 4, 2, 0, '0', '0', '0', '0', '0');
INSERT INTO categories VALUES (404, 'Event Buildings', 4, 3, 0, '0', '0', '0', '0', '0');
