# weighted, with a comment
A B 0.9
B	C
C D x y

P1|sp P2|tr
