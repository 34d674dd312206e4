5=201
99=noget
7=12:00
77=to ord
>

--FIL--
4 5 7 8
