// Writes a documents folder for the HTTP benchmark (see BenchDocuments.h) and prints the status call
// body for the oldest payment (the last one a newest-first lookup reaches) and the id its answer must carry.
//
//   bench_make_transactions <documents folder> [count]

#include "BenchDocuments.h"

#include "entities/transaction/TransactionStatusRequest.h"

#include "kx_json/kx_json.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <documents folder> [count]\n", argv[0]);
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 1999;
    if (!writeBenchDocuments(QString::fromLocal8Bit(argv[1]), count)) {
        std::fprintf(stderr, "bench_make_transactions: cannot write %d transactions to %s\n", count, argv[1]);
        return 1;
    }
    const std::string oldest = benchPosId(0);
    std::printf("%s\n%s\n", TransactionStatusRequest(oldest, "T1", TransactionType::payment).toJson().dump().c_str(),
                oldest.c_str());
    return 0;
}
