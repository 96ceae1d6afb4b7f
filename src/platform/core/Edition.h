#pragma once
// The program a shared class runs in. Each program's main sets it once;
// tests set it per test.
namespace core {

enum class Edition {
  Velmar,  // one school's grade files
  Tovik,   // the summary of many schools
};

Edition CurrentEdition();
void SetEdition(Edition edition);
inline bool InTovik() { return CurrentEdition() == Edition::Tovik; }

}  // namespace core
