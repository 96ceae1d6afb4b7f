/*
 * Holds the process-wide edition, Velmar until SetEdition changes it.
 */
#include "platform/core/Edition.h"

namespace core {
namespace {
Edition g_edition = Edition::Velmar;
}

Edition CurrentEdition() { return g_edition; }
void SetEdition(Edition edition) { g_edition = edition; }

}  // namespace core
