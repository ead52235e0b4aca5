/covers/DVD/Big_Movie_full.jpg
/covers/DVD/Heat.jpg

relative.jpg
