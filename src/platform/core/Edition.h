#pragma once
// The program a shared class runs in. Each program's main sets it once;
// tests set it per test.
namespace core {

enum class Edition { Velmar, Tovik };

Edition CurrentEdition();
void SetEdition(Edition edition);
inline bool InTovik() { return CurrentEdition() == Edition::Tovik; }

}  // namespace core
