// generate_exchange PATH [MEGABYTES]: writes a sample exchange file (100 MB
// unless told otherwise) for timing runs outside the benchmark.
// generate_exchange --plan SEGMENTS PATH [--seed N]: a selection of a
// plan's centre lines, SEGMENTS line records, for timing the select run;
// --plan-curves the same plan with a tenth as many round columns and arcs;
// --plan-types the same plan in three wall types' colours and an unclaimed
// one. Other seeds give other plans, for comparing the bytes of two builds.
#include <iostream>
#include <memory>
#include <string_view>

#include "GenerateExchange.h"
#include "common/FileLayer.h"
#include "common/MyFunc.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: generate_exchange PATH [MEGABYTES] | --plan SEGMENTS PATH [--seed N]\n";
    return 2;
  }
  const std::string_view mode = argv[1];
  if (mode == "--plan" || mode == "--plan-types" || mode == "--plan-curves") {
    const bool seeded = argc == 6 && std::string_view(argv[4]) == "--seed";
    const std::int32_t segments = argc == 4 || seeded ? MyFunc::TextToIntSafe(argv[2]) : 0;
    const std::int32_t seed = seeded ? MyFunc::TextToIntSafe(argv[5]) : 1;
    if (segments <= 0 || seed <= 0) {
      std::cerr << "usage: generate_exchange --plan|--plan-types|--plan-curves SEGMENTS PATH "
                   "[--seed N]\n";
      return 2;
    }
    const std::string plan =
        ExchangeBench::PlanExchange(segments, static_cast<std::uint32_t>(seed),
                                    mode == "--plan-types", mode == "--plan-curves");
    const std::unique_ptr<Files::OutFile> file = Files::Current().Create(argv[3]);
    if (file == nullptr || !file->Write(plan.data(), plan.size()) || !file->Close()) {
      std::cerr << "cannot write " << argv[3] << "\n";
      return 1;
    }
    std::cout << plan.size() << " bytes, " << segments << " segments\n";
    return 0;
  }
  std::uint64_t megabytes = 100;
  if (argc > 2) {
    const std::int32_t n = MyFunc::TextToIntSafe(argv[2]);
    if (n <= 0) {
      std::cerr << "MEGABYTES must be a positive whole number\n";
      return 2;
    }
    megabytes = static_cast<std::uint64_t>(n);
  }
  ExchangeBench::GeneratedFile result;
  if (!ExchangeBench::GenerateExchangeFile(argv[1], megabytes << 20, 1, result)) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cout << result.Bytes << " bytes, " << result.Records << " records\n";
  return 0;
}
