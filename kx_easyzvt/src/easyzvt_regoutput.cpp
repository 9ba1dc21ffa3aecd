/*
 * Hashes the output record over its field table and prints its three result numbers; start and
 * startUpdate are left out of the text.
 */
#include "kx_easyzvt/easyzvt_regoutput.h"

#include "kx_easyzvt/easyzvt_fields.h"

namespace kx::easyzvt {

std::size_t EasyZvtRegOutput::hashCode() const
{
    return hashEasyZvtFields(*this);
}

std::string EasyZvtRegOutput::toString() const
{
    return "EasyZvtRegOutput{ergebnis: " + std::to_string(ergebnis) + ", betrag: " + std::to_string(betrag) +
           ", belegNr: " + std::to_string(belegNr) + "}";
}

} // namespace kx::easyzvt
