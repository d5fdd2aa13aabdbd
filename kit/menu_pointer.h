// The mouse pointer is shown while a menu or a pick list waits for the user
// (when the mouse mode asks for it), and put back as it was afterwards.
#pragma once

#include "kit/mouse.h"

class PointerWhileWaiting {
  public:
    PointerWhileWaiting() : was_shown_(mscursor_shown()) {
        if (msmode() & MS_CURS) msshowcur();
    }
    ~PointerWhileWaiting() {
        if (was_shown_)
            msshowcur();
        else
            mshidecur();
    }
    PointerWhileWaiting(const PointerWhileWaiting&) = delete;
    PointerWhileWaiting& operator=(const PointerWhileWaiting&) = delete;

  private:
    bool was_shown_;
};
