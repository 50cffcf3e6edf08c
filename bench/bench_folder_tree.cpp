// foldernav's folder tree on a folder of 5,000 subfolders: a fresh model expands it (the folder
// read, its names sorted by the locale comparison, the rows rebuilt) and collapses it again (the
// folder read once more and matched with the nodes), timed beside `ls -1 -U DIR | sort` of the
// same folder in the same run. The counter "ratio" is the model's time over the shell's; the
// aim is at most 3.
#include "folder_tree.h"

#include <nemar/testing/child_process.h>
#include <nemar/testing/temp_device_root.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr int kFolders = 5'000;
constexpr WCHAR kFolder[] = u"\\NAND\\Media\\Many";

using Milliseconds = std::chrono::duration<double, std::milli>;

// The host folder of \NAND\Media\Many in a device root made at the first use, kept until exit.
const std::string& ManyFolders() {
    static nemar::testing::TempDeviceRoot device("nemar-bench-tree");
    static const std::string folder = [] {
        std::string many = device.Path() + "/NAND/Media/Many";
        // Numbered out of order, so the sort has work to do.
        for (int i = 0; i < kFolders; ++i)
            std::filesystem::create_directories(many + "/Folder " +
                                                std::to_string((i * 7919) % kFolders));
        return many;
    }();
    return folder;
}

void ExpandCollapseBesideLsSort(benchmark::State& state) {
    const std::string shell = "ls -1 -U '" + ManyFolders() + "' | sort";
    Milliseconds model{}, lsSort{};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        foldernav::CFolderTree tree(0);
        foldernav::FolderNode* many = tree.Init(kFolder);
        bool expanded = many && tree.SetState(many, foldernav::kFolderExpanded) &&
                        many->children.size() == kFolders && tree.RowCount() > kFolders;
        bool collapsed =
            expanded && tree.SetState(many, foldernav::kFolderCollapsed) && tree.RowCount() < 10;
        auto worked = std::chrono::steady_clock::now();
        auto listed = nemar::testing::RunProgram({"sh", "-c", shell});
        auto done = std::chrono::steady_clock::now();
        if (!collapsed || listed.exitCode != 0) {
            state.SkipWithError("the folder was not read");
            break;
        }
        model += worked - start;
        lsSort += done - worked;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["model_ms"] = model.count() / n;
    state.counters["ls_sort_ms"] = lsSort.count() / n;
    state.counters["ratio"] = model / lsSort;
}
BENCHMARK(ExpandCollapseBesideLsSort)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
