/*
 * Keeps a map from test names to functions, filled by static initialisers before main starts, then
 * runs the one function that the first argument names. An unknown or absent name prints the
 * registered names and returns 2.
 */
#include "TestMain.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
// A function-local static exists by the first Register call, whatever order the test files' static
// initialisers run in.
std::map<std::string, TestMain::Runner> &registry()
{
    static std::map<std::string, TestMain::Runner> runners;
    return runners;
}
} // namespace

bool TestMain::Register(const char *file, Runner run)
{
    std::string name(file);
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // Cuts at the first dot, so a/tst_x.cpp registers as tst_x.
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (!registry().emplace(name, run).second) {
        std::fprintf(stderr, "two test files named %s in one test program\n", name.c_str());
        std::abort();
    }
    return true;
}

int main(int argc, char *argv[])
{
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test arguments]\ntests:", argc > 0 ? argv[0] : "tests");
        for (const auto &[name, run] : registry())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The test sees the program and Qt Test's arguments, as a program of its own would.
    std::vector<char *> args{argv[0]};
    // Dropping argv[1] leaves argc - 1 arguments; the closing null is not counted.
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
