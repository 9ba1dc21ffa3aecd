/*
 * Copies, hashes and prints the input record; the hash runs over the field table, while toString()
 * names its members by hand and needs extending separately.
 */
#include "kx_easyzvt/easyzvt_reginput.h"

#include "kx_easyzvt/easyzvt_fields.h"

namespace kx::easyzvt {

EasyZvtRegInput EasyZvtRegInput::copyWith(const EasyZvtRegInput& other)
{
    return other;
}

std::size_t EasyZvtRegInput::hashCode() const
{
    return hashEasyZvtFields(*this);
}

std::string EasyZvtRegInput::toString() const
{
    return "EasyZvtRegInput{funktion: " + qualifiedName(funktion) + ", betrag: " + std::to_string(betrag) +
           ", test: " + (test ? "true" : "false") + "}";
}

} // namespace kx::easyzvt
