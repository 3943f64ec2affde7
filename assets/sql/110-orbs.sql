-- Orb kinds: gathered by dragons sent through the portal, delivered in ship orders.

CREATE TABLE orbs (
    orbid          INTEGER PRIMARY KEY,  --  0 key
    orb_name       TEXT,                 --  1
    levelid        INTEGER,              --  2 level of the orb
    element_ids    TEXT,                 --  3 exact element combination of the dragon that gathers it
    gather_cost    TEXT,                 --  4 one reward-string item: the cost of one orb
    orb_info       TEXT,                 --  5
    gather_time    TEXT,                 --  6 time to gather one orb
    region         INTEGER,              --  7 portal region 1 to 4
    orb_rewards    TEXT,                 --  8 reward string per orb delivered in a ship order
    orb_experience INTEGER,              --  9 experience per orb delivered
    ext1           TEXT,                 -- 10
    ext2           TEXT,                 -- 11
    ext3           TEXT,                 -- 12
    ext4           TEXT,                 -- 13
    ext5           TEXT,                 -- 14
    ext6           TEXT,                 -- 15
    ext7           TEXT,                 -- 16
    ext8           TEXT,                 -- 17
    ext9           TEXT                  -- 18
);

-- Region 1
INSERT INTO orbs VALUES (1, 'Earth', 1, '2', '1,50', 'Found under the home island', '10m', 1, '1,150', 5, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO orbs VALUES (2, 'Fire', 2, '1', '1,75', 'Warm to the touch', '15m', 1, '1,200', 6, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Region 2
INSERT INTO orbs VALUES (3, 'Water', 4, '3', '1,150', 'Always a little wet', '30m', 2, '1,400', 10, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO orbs VALUES (4, 'Storm', 6, '4', '1,250', 'Crackles in the dark', '45m', 2, '1,600', 14, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Region 3
INSERT INTO orbs VALUES (5, 'Forest', 8, '5', '1,400', 'Smells of moss', '1h', 3, '1,900', 18, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Region 4: two-element orb
INSERT INTO orbs VALUES (6, 'Lava', 10, '2,1', '2,2', 'Gathered only by earth and fire together', '2h', 4, '2,1', 25, '0', '0', '0', '0', '0', '0', '0', '0', '0');
