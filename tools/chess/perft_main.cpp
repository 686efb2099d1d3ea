// pagelorn-perft "FEN" DEPTH [--divide]: prints the number of leaf nodes of the
// legal move tree, as the tests and the speed comparison expect.
#include "tools/chess/perft.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--divide") != 0)) {
        std::fprintf(stderr, "usage: %s \"FEN\"|startpos DEPTH [--divide]\n", argv[0]);
        return 2;
    }
    const std::string fenText =
        std::strcmp(argv[1], "startpos") == 0 ? std::string(chess::StartFen) : std::string(argv[1]);
    std::string error;
    const auto pos = chess::Position::fromFen(fenText, &error);
    if (!pos) {
        std::fprintf(stderr, "invalid FEN: %s\n", error.c_str());
        return 2;
    }
    int depth = 0;
    const char *end = argv[2] + std::strlen(argv[2]);
    const auto [ptr, ec] = std::from_chars(argv[2], end, depth);
    if (ec != std::errc() || ptr != end || depth < 0 || depth > 20) {
        std::fprintf(stderr, "DEPTH must be a number from 0 to 20\n");
        return 2;
    }
    if (argc == 4) {
        std::uint64_t total = 0;
        for (const auto &[move, nodes] : chess::perftDivide(*pos, depth)) {
            std::printf("%s: %llu\n", move.c_str(), static_cast<unsigned long long>(nodes));
            total += nodes;
        }
        std::printf("\n%llu\n", static_cast<unsigned long long>(total));
        return 0;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(chess::perft(*pos, depth)));
    return 0;
}
