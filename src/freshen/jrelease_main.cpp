// jrelease: the maker's tool for Freshen's update list (key pair, list,
// signature). See freshen/jrelease_tool.h.

#include "freshen/jrelease_tool.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QTextStream err(stderr);
    return freshen::run_jrelease(args, err);
}
