// SPDX-License-Identifier: GPL-3.0-or-later
// Writes its arguments after the first, one "[arg]" a line, to the file the
// first names, then renames it into place so readers never see half of it.
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    const std::string target = argv[1];
    const std::string partial = target + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        std::fprintf(file, "[%s]\n", argv[i]);
    }
    std::fclose(file);
    return std::rename(partial.c_str(), target.c_str()) == 0 ? 0 : 1;
}
