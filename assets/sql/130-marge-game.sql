-- The merge game. Its chain is every dragon of category 3 and its sub-categories whose unlock
-- level lies from 1 to 200, by that level; column 26 of a dragon holds the base price of one
-- merge-shop purchase, "type,amount". Two texts are malformed on purpose and cost "1,10".
UPDATE products SET ext1 = '1,50' WHERE productid = 3001;
UPDATE products SET ext1 = '1,120' WHERE productid = 3002;
UPDATE products SET ext1 = '1,200' WHERE productid = 3003;
UPDATE products SET ext1 = '1' WHERE productid = 3004;
UPDATE products SET ext1 = '1,x' WHERE productid = 3005;
UPDATE products SET ext1 = '1,400' WHERE productid = 3006;
UPDATE products SET ext1 = '1,600' WHERE productid = 3007;
UPDATE products SET ext1 = '1,800' WHERE productid = 3008;
UPDATE products SET ext1 = '2,5' WHERE productid = 3009;
UPDATE products SET ext1 = '1,1500' WHERE productid = 3010;
UPDATE products SET ext1 = '1,2500' WHERE productid = 3011;
UPDATE products SET ext1 = '2,10' WHERE productid IN (3501, 3502, 3504, 3506, 3507);

-- What an item shows whose level lies beyond the chain. Never offered (-99), in a category the
-- store never shows.
INSERT INTO products VALUES (2808, 'Mystery', 'A level the chain does not hold yet', 1, 1, 404, 2, '0', '-99', '0', '0', 0, '1,0', '1,0', 0, '0', 0, 0, 1, '0', 0, 0, '0.30;0.40;0.50', '0.5', '2', '1', '1,10', '0', '0', '0', '0', '0', '0', '0');
