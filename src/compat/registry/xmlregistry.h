#pragma once

#include <crux/compat/stream.h>

#include "base/comobject.h"
#include "base/files/exitsave.h"
#include "compat/registry/treeregistry.h"

namespace crux {

/// The tree registry bound to its file, or to a stream in that format. What is unsaved when the
/// process ends is saved then.
class KXMLRegistry : public KRegistry, public ExitSaved
{
public:
    /// One of these is called once, on a new object. `E_FAIL` when there is nothing to read.
    ///@{
    HRESULT LoadFile(const WCHAR* path, bool create, bool readOnly);
    HRESULT LoadStream(ComPtr<IStream> stream, bool readOnly);
    ///@}

    HRESULT Save() override;

    void saveBeforeExit() override;

protected:
    ~KXMLRegistry();

private:
    void SetModified() override;

    ComPtr<IStream> m_target; // null when the registry is read-only
    bool m_isDamaged = false;
    bool m_isModified = false;
};

} // namespace crux
