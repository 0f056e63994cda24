// Stands in for the exercise in the launcher's test: records how it was
// started, one "key=value" line each, in the file ZD_FAKE_EXERCISE_OUT.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    const char *out = std::getenv("ZD_FAKE_EXERCISE_OUT");
    if (!out)
        return 2;
    std::ofstream file(out);
    const char *pwd = std::getenv("PWD");
    file << "pid=" << getpid() << '\n'
         << "cwd=" << std::filesystem::current_path().string() << '\n'
         << "PWD=" << (pwd ? pwd : "") << '\n';
    for (int i = 0; i < argc; ++i)
        file << "arg=" << argv[i] << '\n';
    return file ? 0 : 2;
}
