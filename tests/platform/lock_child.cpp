// A separate process for the lock race test: takes a folder's lock when told to, says whether it
// holds it, and keeps it until told to give it back, so that several of them told at once race
// for one lock file.
// Usage: lock_child <folder> <lock file name> [take-over]
// Prints "ready" once started, then reads lines: "take <t>" waits until the monotonic clock reads
// t nanoseconds (so that the children start within microseconds of each other), tries the lock and prints "1" when it holds it, else "0" (with take-over, a lock written
// on another machine is taken over, as when the user says its program is gone); "release" gives
// it back and prints "ok". The end of the input ends it.
#include "Desktop.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    const bool takeOver = argc > 3 && std::string(argv[3]) == "take-over";
    std::unique_ptr<kova::FolderLock> lock;
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("take ", 0) == 0) {
            // Asleep until just before the start, then awake on the processor (a child that spun
            // the whole wait would be taken off the processor in the middle of taking the lock).
            const std::chrono::steady_clock::time_point inicio{std::chrono::nanoseconds(std::stoll(line.substr(5)))};
            std::this_thread::sleep_until(inicio - std::chrono::microseconds(300));
            while (std::chrono::steady_clock::now() < inicio) {
            }
            lock = std::make_unique<kova::FolderLock>(folder, file);
            if (takeOver && lock->heldOnAnotherMachine()) lock->takeOver();
            std::printf("%d\n", lock->acquired() ? 1 : 0);
        } else if (line == "release") {
            lock.reset();
            std::printf("ok\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
