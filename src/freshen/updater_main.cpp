// updater: relaunch helper that the updater and the main program start.

int main()
{
    return 0;
}
