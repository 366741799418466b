#pragma once

#include <glib-object.h>

#include <memory>

namespace quorvel::workbook {

// Owns a libgsf object (a GObject) and drops its reference when it goes.
struct GObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

} // namespace quorvel::workbook
