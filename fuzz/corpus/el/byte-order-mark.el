A B
B C
