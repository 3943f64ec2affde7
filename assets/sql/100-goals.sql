-- The goal chain. The tutorial steps come first; the others unlock by player level. Targets are
-- written exactly as the game reports them. A dragon's or habitat's catalogue name is its own name
-- ("Cinder", "Emberpit"), so a text names it "%@ Dragon" or "%@ Habitat"; the game turns "Dragon"
-- into the build's theme word. goal_order (the last column) gives the order.

CREATE TABLE goals (
    goalid           INTEGER PRIMARY KEY,  --  0 key
    goal_type        INTEGER,              --  1 the kind of event that counts
    goal_text        TEXT,                 --  2 title; %@ and %d are filled per goal type
    goal_detail      TEXT,                 --  3 tutorial message, pages joined by "#"
    goal_level       INTEGER,              --  4 player level from which the goal is offered
    goal_spare       INTEGER,              --  5
    goal_group       INTEGER,              --  6 goals of one group are rewarded together
    goal_tutorial    INTEGER,              --  7 1: a tutorial step
    goal_target      TEXT,                 --  8 exactly as the reporting event writes it
    goal_required    INTEGER,              --  9 amount to reach
    goal_reward      TEXT,                 -- 10 reward string
    goal_experience  INTEGER,              -- 11
    goal_description TEXT,                 -- 12 "0" when none
    goal_hidden      INTEGER,              -- 13 non-zero: never loaded
    ext1             TEXT,                 -- 14
    ext2             TEXT,                 -- 15
    ext3             TEXT,                 -- 16
    ext4             TEXT,                 -- 17
    ext5             TEXT,                 -- 18
    ext6             TEXT,                 -- 19
    ext7             TEXT,                 -- 20
    ext8             TEXT,                 -- 21
    ext9             TEXT,                 -- 22
    goal_order       INTEGER               -- 23 the order of the chain
);

-- Tutorial: one step each, in order, each one an action the tutorial lets the player do and points
-- at: the speaker, the habitat's coins, a crop, the store's dragon, its hatching and placing, and
-- three feeds that take the young dragon to level 4 (the tutorial feeds no further)
INSERT INTO goals VALUES (1, 203, 'Welcome to your islands', 'Welcome, keeper! These islands are yours to grow.#Your first Dragon is waiting in its habitat. Let us look after it.', 1, 0, 1, 1, '0', 1, '1,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 1);
INSERT INTO goals VALUES (2, 14, 'Collect coins from a habitat', 'Your habitat has earned coins. Tap it to collect them.', 1, 0, 2, 1, '0', 1, '1,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 2);
INSERT INTO goals VALUES (3, 32, 'Plant a crop', 'Dragons eat food. Tap the farm plot and plant a crop.', 1, 0, 3, 1, '0', 1, '3,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 3);
INSERT INTO goals VALUES (4, 21, 'Buy a %@ Dragon', 'Open the store and buy a %@ Dragon. Its egg goes to your nursery.', 1, 0, 4, 1, '3002', 1, '1,100', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 4);
INSERT INTO goals VALUES (5, 22, 'Hatch the %@ Dragon', 'Tap the nursery and hatch your new egg.', 1, 0, 5, 1, '3002', 1, '2,5', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 5);
INSERT INTO goals VALUES (6, 23, 'Move the %@ Dragon to its habitat', 'Your %@ Dragon has hatched. Tap the nursery, then its habitat, to give it a home.', 1, 0, 6, 1, '3002', 1, '3,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 6);
INSERT INTO goals VALUES (7, 41, 'Raise the %@ Dragon to level %d', 'Tap the habitat and feed your young %@ Dragon until it grows.', 1, 0, 7, 1, '3002,4', 1, '1,100', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 7);

-- Group 101 (from level 1)
INSERT INTO goals VALUES (8, 33, 'Harvest 50 food', '', 1, 0, 101, 0, '0', 50, '1,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 8);
INSERT INTO goals VALUES (9, 15, 'Collect 500 coins from the %@ Habitat', '', 1, 0, 101, 0, '5001', 500, '1,100', 10, 'Tap the habitat whenever coins show above it.', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 9);

-- Group 102 (from level 2)
INSERT INTO goals VALUES (10, 34, 'Harvest %d food from %@', '', 2, 0, 102, 0, '1101', 100, '1,150', 15, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 10);
INSERT INTO goals VALUES (11, 41, 'Raise the %@ Dragon to level %d', '', 2, 0, 102, 0, '3001,5', 1, '3,200', 15, 'Feed your Dragon in its habitat.', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 11);

-- Group 103 (from level 3)
INSERT INTO goals VALUES (12, 2, 'Place a Flower Bed', '', 3, 0, 103, 0, '8001', 1, '1,100', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 12);
INSERT INTO goals VALUES (13, 31, 'Build another %@', '', 3, 0, 103, 0, '1002', 1, '1,200', 15, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 13);

-- Group 104 (from level 4)
INSERT INTO goals VALUES (14, 11, 'Build a %@ Habitat', '', 4, 0, 104, 0, '5003', 1, '1,300', 20, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 14);
INSERT INTO goals VALUES (15, 13, 'Upgrade the %@ Habitat to level %d', '', 4, 0, 104, 0, '5001,2', 1, '2,5', 20, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 15);

-- Group 105 (from level 4)
INSERT INTO goals VALUES (16, 51, 'Breed %@ Dragon and %@ Dragon', '', 4, 0, 105, 0, '3001,3002', 1, '2,10', 30, 'Put two dragons in the breeding lab.', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 16);
INSERT INTO goals VALUES (17, 35, 'Upgrade a %@ to level %d', '', 5, 0, 105, 0, '1002,2', 1, '3,500', 30, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 17);

-- Group 106 (from level 6)
INSERT INTO goals VALUES (18, 205, 'Open the Dragon book', '', 6, 0, 106, 0, '0', 1, '1,200', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 18);
INSERT INTO goals VALUES (19, 206, 'Spin the wheel', '', 6, 0, 106, 0, '0', 1, '1,200', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 19);

-- Group 107 (from level 6), hidden
INSERT INTO goals VALUES (20, 209, 'Visit the special island', '', 6, 0, 107, 0, '0', 1, '1,100', 5, '0', 1, '0', '0', '0', '0', '0', '0', '0', '0', '0', 20);

-- Tutorial, after the first seven steps: the goal gift, the goal list and a claim in it. The gift
-- and the claim share a group, so the claimed gift waits in the list until the claim step pays both.
INSERT INTO goals VALUES (21, 201, 'A gift for you', 'Well done, keeper! Here is a gift for your first steps.', 1, 0, 10, 1, '0', 1, '2,5;1,100', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 21);
INSERT INTO goals VALUES (22, 202, 'Open the goal list', 'Your goals wait behind the goal button. Tap it to see them.', 1, 0, 9, 1, '0', 1, '1,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 22);
INSERT INTO goals VALUES (23, 204, 'Claim a goal', 'A finished goal pays when you claim it in the list.', 1, 0, 10, 1, '0', 1, '1,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 23);

-- Two goals on one crop: the list offers the smaller amount
INSERT INTO goals VALUES (24, 34, 'Harvest %d food from %@', '', 2, 0, 110, 0, '1101', 40, '1,100', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 35);
INSERT INTO goals VALUES (25, 34, 'Harvest %d food from %@', '', 3, 0, 111, 0, '1101', 20, '1,80', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 36);

-- Two goals on one dragon: the list offers the lower level
INSERT INTO goals VALUES (26, 41, 'Raise the %@ Dragon to level %d', '', 4, 0, 112, 0, '3002,10', 1, '2,10', 40, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 37);
INSERT INTO goals VALUES (27, 41, 'Raise the %@ Dragon to level %d', '', 5, 0, 113, 0, '3002,5', 1, '2,5', 20, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 38);

-- Two battle wins: the list offers one
INSERT INTO goals VALUES (28, 104, 'Win a battle', '', 5, 0, 114, 0, '11', 1, '1,300', 20, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 39);
INSERT INTO goals VALUES (29, 104, 'Win another battle', '', 6, 0, 115, 0, '12', 1, '1,400', 25, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 40);

-- Hidden: never loaded, though it would count the first coins
INSERT INTO goals VALUES (30, 14, 'Collect 10 coins', '', 1, 0, 116, 0, '0', 10, '1,1000', 50, '0', 1, '0', '0', '0', '0', '0', '0', '0', '0', '0', 41);

-- The fight tutorial, after the goal list (its steps come before the later goals of the chain, so the
-- first battle's win counts for the tutorial's step): the battle button's arrow opens the first battle of the
-- first valley, where the fight's own overlay teaches a defence point, then an attack point; the win
-- and the claim of its reward on the results panel end the tutorial.
INSERT INTO goals VALUES (31, 107, 'Defend yourself', 'A defence point takes the edge off the next strike. Tap the defence button.', 1, 0, 31, 1, '11', 1, '1,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 24);
INSERT INTO goals VALUES (32, 106, 'Attack', 'An attack point strikes your opponent. Tap the attack button.', 1, 0, 32, 1, '11', 1, '1,50', 5, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 25);
INSERT INTO goals VALUES (33, 104, 'Win your first battle', 'Use your points as you like until your opponent falls.', 1, 0, 33, 1, '11', 1, '1,100', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 26);
INSERT INTO goals VALUES (34, 105, 'Claim the battle''s reward', 'You won! Claim your reward to go back to your islands.', 1, 0, 34, 1, '11', 1, '2,5', 10, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', 27);
