-- The seven-day daily-task event: one row per day and its tasks. task_type: 1 a video from the
-- task's Watch button, 2 a campaign battle won, 3 a dragon fed, 4 a free-rewards chest opened with
-- a key, 5 a lucky gift spin, 6 a crop harvested. "%d" in a text stands for required_count.
-- Rewards are one item "type,amount" (0 experience, 1 coins, 2 gems, 3 food).
-- Only the first task of a kind in a day takes progress, so each day asks for different kinds.

CREATE TABLE daily_task (
    daily_task_id INTEGER PRIMARY KEY,  --  0 key
    day_number    INTEGER,              --  1 shown after "Day " on the day's tab
    day_title     TEXT,                 --  2
    duration      INTEGER,              --  3 seconds from this day's opening to the next one's
    day_reward    TEXT,                 --  4 paid when the whole day is collected
    c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT  -- 5-13
);

INSERT INTO daily_task VALUES
    (1, 1, 'Day 1', 86400, '3,50',   '0','0','0','0','0','0','0','0','0'),
    (2, 2, 'Day 2', 86400, '1,500',  '0','0','0','0','0','0','0','0','0'),
    (3, 3, 'Day 3', 86400, '2,10',   '0','0','0','0','0','0','0','0','0'),
    (4, 4, 'Day 4', 86400, '0,100',  '0','0','0','0','0','0','0','0','0'),
    (5, 5, 'Day 5', 86400, '1,1000', '0','0','0','0','0','0','0','0','0'),
    (6, 6, 'Day 6', 86400, '3,300',  '0','0','0','0','0','0','0','0','0'),
    (7, 7, 'Day 7', 86400, '2,25',   '0','0','0','0','0','0','0','0','0');

CREATE TABLE daily_single_task (
    daily_single_task_id INTEGER PRIMARY KEY,  --  0 key
    daily_task_id        INTEGER,              --  1 daily_task.daily_task_id
    task_text            TEXT,                 --  2 title
    task_type            INTEGER,              --  3
    required_count       INTEGER,              --  4
    task_reward          TEXT,                 --  5 paid when the task is claimed
    c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT  -- 6-14
);

INSERT INTO daily_single_task VALUES
    (101, 1, 'Feed your dragons %d times',       3, 5,  '3,60',  '0','0','0','0','0','0','0','0','0'),
    (102, 1, 'Harvest %d crops',                 6, 3,  '1,100', '0','0','0','0','0','0','0','0','0'),
    (103, 1, 'Watch %d video',                   1, 1,  '2,10',  '0','0','0','0','0','0','0','0','0'),
    (104, 1, 'Win %d campaign battles',          2, 2,  '0,50',  '0','0','0','0','0','0','0','0','0'),
    (201, 2, 'Feed your dragons %d times',       3, 3,  '1,200', '0','0','0','0','0','0','0','0','0'),
    (202, 2, 'Harvest %d crops',                 6, 3,  '2,5',   '0','0','0','0','0','0','0','0','0'),
    (203, 2, 'Spin the lucky gift %d times',     5, 2,  '3,100', '0','0','0','0','0','0','0','0','0'),
    (301, 3, 'Open %d free-reward chests',       4, 1,  '1,300', '0','0','0','0','0','0','0','0','0'),
    (302, 3, 'Harvest %d crops',                 6, 5,  '0,80',  '0','0','0','0','0','0','0','0','0'),
    (303, 3, 'Win %d campaign battles',          2, 3,  '2,10',  '0','0','0','0','0','0','0','0','0'),
    (401, 4, 'Watch %d videos',                  1, 2,  '2,5',   '0','0','0','0','0','0','0','0','0'),
    (402, 4, 'Feed your dragons %d times',       3, 8,  '3,120', '0','0','0','0','0','0','0','0','0'),
    (403, 4, 'Spin the lucky gift %d times',     5, 3,  '1,400', '0','0','0','0','0','0','0','0','0'),
    (404, 4, 'Harvest %d crops',                 6, 6,  '0,100', '0','0','0','0','0','0','0','0','0'),
    (501, 5, 'Win %d campaign battles',          2, 4,  '2,15',  '0','0','0','0','0','0','0','0','0'),
    (502, 5, 'Open %d free-reward chests',       4, 2,  '1,500', '0','0','0','0','0','0','0','0','0'),
    (503, 5, 'Feed your dragons %d times',       3, 10, '3,150', '0','0','0','0','0','0','0','0','0'),
    (601, 6, 'Harvest %d crops',                 6, 8,  '1,600', '0','0','0','0','0','0','0','0','0'),
    (602, 6, 'Spin the lucky gift %d times',     5, 4,  '0,150', '0','0','0','0','0','0','0','0','0'),
    (603, 6, 'Watch %d videos',                  1, 3,  '2,20',  '0','0','0','0','0','0','0','0','0'),
    (701, 7, 'Feed your dragons %d times',       3, 12, '3,200', '0','0','0','0','0','0','0','0','0'),
    (702, 7, 'Win %d campaign battles',          2, 5,  '2,25',  '0','0','0','0','0','0','0','0','0'),
    (703, 7, 'Open %d free-reward chests',       4, 3,  '1,800', '0','0','0','0','0','0','0','0','0'),
    (704, 7, 'Harvest %d crops',                 6, 10, '0,200', '0','0','0','0','0','0','0','0','0');
