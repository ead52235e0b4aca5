// jrelease: the maker's tool for Freshen's update list (key pair, list,
// signature).

#include <cstdio>

int main()
{
    std::fputs("usage: jrelease keygen|list|sign ...\n", stderr);
    return 2;
}
