-- Player tables that come with this file. The player's database starts as a byte copy of it,
-- so these start empty, except the three currencies. (The game creates its other tables itself.)

-- The player row: experience and level. A new player's row is written at the first start.
CREATE TABLE users (
    uid               INTEGER PRIMARY KEY,  --  0 key
    experience        INTEGER,              --  1
    levelid           INTEGER,              --  2 levels.levelid
    visitat           INTEGER,              --  3
    visitat_neighbour INTEGER,              --  4
    landid            INTEGER,              --  5
    max_population    INTEGER,              --  6
    uext2             TEXT,                 --  7
    uext3             TEXT,                 --  8
    uext4             TEXT,                 --  9
    uext5             TEXT,                 -- 10
    uext6             TEXT                  -- 11
);

-- The currencies, one row each; the game updates them and never inserts.
CREATE TABLE resources (
    resourceid    INTEGER PRIMARY KEY,  --  0 key: 1 coins, 2 gems, 3 food
    resource_name TEXT,                 --  1
    amount        INTEGER,              --  2
    capacity      INTEGER,              --  3 the most a gain can bring the amount to
    c1            TEXT,                 --  4
    c2            TEXT,                 --  5
    c3            TEXT,                 --  6
    c4            TEXT,                 --  7
    c5            TEXT,                 --  8
    c6            TEXT,                 --  9
    c7            TEXT,                 -- 10
    c8            TEXT,                 -- 11
    c9            TEXT                  -- 12
);

-- Starting amounts; the gem capacity is high enough never to clip a purchase
INSERT INTO resources VALUES (1, 'coins', 1000, 1000000, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO resources VALUES (2, 'bucks', 50, 2000000000, '0', '0', '0', '0', '0', '0', '0', '0', '0');
INSERT INTO resources VALUES (3, 'food', 500, 1000000, '0', '0', '0', '0', '0', '0', '0', '0', '0');

-- Everything the player owns: placed, in the inventory, eggs and dragons.
CREATE TABLE my_product (
    my_productid       INTEGER PRIMARY KEY,  --  0 key
    productid          INTEGER,              --  1 products.productid
    seedid             INTEGER,              --  2
    my_level           INTEGER,              --  3 four times the level
    createat           INTEGER,              --  4
    collect_time_stamp INTEGER,              --  5
    tileposx           INTEGER,              --  6
    tileposy           INTEGER,              --  7
    prd_view           INTEGER,              --  8
    is_rotate          INTEGER,              --  9
    time_stamp         INTEGER,              -- 10
    my_product_id      TEXT,                 -- 11 link: habitat of a dragon, nursery and slot of an egg, crop of a farm
    level_time_stamp   INTEGER,              -- 12
    ext1               TEXT,                 -- 13 "1" while in the inventory
    ext2               TEXT,                 -- 14
    ext3               TEXT,                 -- 15
    ext4               TEXT,                 -- 16
    ext5               TEXT,                 -- 17
    ext6               TEXT,                 -- 18
    ext7               TEXT,                 -- 19
    ext8               TEXT,                 -- 20
    ext9               TEXT                  -- 21
);

-- One row per island: whether it is unlocked and when its unlock timer started.
CREATE TABLE my_island (
    my_islandid INTEGER PRIMARY KEY,  --  0 key
    islandid    INTEGER,              --  1 island_info.islandid
    level       INTEGER,              --  2
    isunlock    INTEGER,              --  3
    time_stamp  INTEGER,              --  4
    ext1        TEXT,                 --  5
    ext2        TEXT,                 --  6
    ext3        TEXT,                 --  7
    ext4        TEXT,                 --  8
    ext5        TEXT,                 --  9
    ext6        TEXT,                 -- 10
    ext7        TEXT,                 -- 11
    ext8        TEXT,                 -- 12
    ext9        TEXT                  -- 13
);

-- Breedings in progress.
CREATE TABLE my_breed (
    my_breedid       INTEGER PRIMARY KEY,  --  0 key
    my_productid_1   INTEGER,              --  1 first parent (my_product)
    my_productid_2   INTEGER,              --  2 second parent (my_product)
    result_productid INTEGER,              --  3 products.productid of the offspring
    time_stamp       INTEGER,              --  4
    my_productid_lab INTEGER,              --  5 the breeding lab (my_product)
    ext1             TEXT,                 --  6
    ext2             TEXT,                 --  7
    ext3             TEXT,                 --  8
    ext4             TEXT,                 --  9
    ext5             TEXT,                 -- 10
    ext6             TEXT,                 -- 11
    ext7             TEXT,                 -- 12
    ext8             TEXT,                 -- 13
    ext9             TEXT                  -- 14
);

-- The player's workers.
CREATE TABLE my_human (
    my_humanid          INTEGER PRIMARY KEY,  --  0 key
    humanid             INTEGER,              --  1 human_info.humanid
    seedid              INTEGER,              --  2
    my_level            INTEGER,              --  3
    level_time_stamp    INTEGER,              --  4
    create_time_stamp   INTEGER,              --  5
    time_stamp          INTEGER,              --  6
    work_type           INTEGER,              --  7 3 for a builder
    assign_my_barraksid INTEGER,              --  8
    assign_mypid        INTEGER,              --  9 my_product the builder works on; 0 when free
    ext2                TEXT,                 -- 10
    ext3                TEXT,                 -- 11
    ext4                TEXT,                 -- 12
    ext5                TEXT,                 -- 13
    ext6                TEXT,                 -- 14
    ext7                TEXT,                 -- 15
    ext8                TEXT,                 -- 16
    ext9                TEXT                  -- 17
);

-- The player's progress on each goal.
CREATE TABLE my_goals (
    my_goalid         INTEGER PRIMARY KEY,  --  0 key
    goalid            INTEGER,              --  1 goals.goalid
    goal_current_step INTEGER,              --  2
    goal_status       INTEGER,              --  3 0 in progress, 1 completed, 2 active, 3 rewarded
    ext1              TEXT,                 --  4
    ext2              TEXT,                 --  5
    ext3              TEXT,                 --  6
    ext4              TEXT,                 --  7
    ext5              TEXT,                 --  8
    ext6              TEXT,                 --  9
    ext7              TEXT,                 -- 10
    ext8              TEXT,                 -- 11
    ext9              TEXT                  -- 12
);

-- Fighters: one per owned dragon, and the opponents of prepared battles.
CREATE TABLE my_fighter (
    my_fighterid    INTEGER PRIMARY KEY,  --  0 key
    my_productid    INTEGER,              --  1 the owned dragon; 0 for opponents
    productid       INTEGER,              --  2
    fighter_name    TEXT,                 --  3
    fighter_level   INTEGER,              --  4
    hp              TEXT,                 --  5
    stamina         TEXT,                 --  6
    powers          TEXT,                 --  7
    perks           TEXT,                 --  8
    ownership       INTEGER,              --  9 1 the player's, 2 an opponent
    team_info       TEXT,                 -- 10
    battleid        INTEGER,              -- 11
    fighter_order   TEXT,                 -- 12
    win_loose_count TEXT,                 -- 13
    ext1            TEXT,                 -- 14
    ext2            TEXT,                 -- 15
    ext3            TEXT,                 -- 16
    ext4            TEXT,                 -- 17
    ext5            TEXT,                 -- 18
    ext6            TEXT,                 -- 19
    ext7            TEXT,                 -- 20
    ext8            TEXT,                 -- 21
    ext9            TEXT                  -- 22
);

-- Progress per campaign or special map.
CREATE TABLE my_map (
    my_mapid          INTEGER PRIMARY KEY,  --  0 key
    mapid             INTEGER,              --  1
    create_time_stamp INTEGER,              --  2
    isunlocked        INTEGER,              --  3
    completed_count   INTEGER,              --  4
    battle_time_stamp INTEGER,              --  5
    ext1              TEXT,                 --  6
    ext2              TEXT,                 --  7
    ext3              TEXT,                 --  8
    ext4              TEXT,                 --  9
    ext5              TEXT,                 -- 10
    ext6              TEXT,                 -- 11
    ext7              TEXT,                 -- 12
    ext8              TEXT,                 -- 13
    ext9              TEXT                  -- 14
);

-- Progress per battle.
CREATE TABLE my_battle (
    my_battleid       INTEGER PRIMARY KEY,  --  0 key
    battleid          INTEGER,              --  1
    star_count        INTEGER,              --  2
    battle_time_stamp INTEGER,              --  3
    isunlocked        INTEGER,              --  4
    reward_value      TEXT,                 --  5
    completed_count   INTEGER,              --  6
    win_percent       INTEGER,              --  7
    ext1              TEXT,                 --  8
    ext2              TEXT,                 --  9
    ext3              TEXT,                 -- 10
    ext4              TEXT,                 -- 11
    ext5              TEXT,                 -- 12
    ext6              TEXT,                 -- 13
    ext7              TEXT,                 -- 14
    ext8              TEXT,                 -- 15
    ext9              TEXT                  -- 16
);
