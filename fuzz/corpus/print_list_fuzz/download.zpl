Download on the Fly
The Matrix
Crouching Tiger, Hidden Dragon
Big_Movie
