// What every fuzz target shares: a scratch folder of its own, one engine with the shipped
// catalogue, the reset between inputs, and the seeds mode that writes the texts the code carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class ResourceManager;

namespace fuzz {

/// This process's scratch folder (in /dev/shm when there is one, so writes cost no disk), made on
/// first use and removed when the process ends.
const std::string& ScratchFolder();

/// Writes the bytes to path as they are (no sync: the folder is scratch).
void WriteFile(const std::string& path, std::string_view bytes);

/// Quiets the log on standard error (every input logs what it refuses) and keeps the captured
/// lines of the current input; builds the shipped catalogue when the target reads against it;
/// when PELMORA_FUZZ_SEEDS names a folder, writes seeds() there, one file per entry, and ends the
/// process. Returns 0 (LLVMFuzzerInitialize's result).
int Initialize(const std::map<std::string, std::string>& (*seeds)(), bool withCatalogue);

/// One engine for the whole run and, on first call, the catalogue built from the shipped assets as
/// the program builds it.
ResourceManager& ShippedCatalogue();

/// Every process-wide state back to its start value, the data folder emptied and set to
/// ScratchFolder()/data, the log capture cleared; the catalogue (when one was built) registered
/// again with its authored unlock paths.
void ResetBetweenInputs();

/// The error and warning lines logged since the last reset, one per line.
std::string LoggedProblems();

/// Ends the run with a report (libFuzzer keeps the input as a crash): for a reader that took
/// input it should have refused, or gave a record it cannot read back.
[[noreturn]] void Fail(const std::string& what);

/// The bytes as a std::string.
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
