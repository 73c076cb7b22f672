#pragma once

// Shows the busy cursor over the whole program while an operation that may
// take noticeably long runs, and puts the previous cursor back when it goes
// out of scope, however the scope is left (a return, an error, an exception).
// Nested ones are fine: each puts back what it found. Release it before a
// question or message is shown, so the user does not answer under a busy
// cursor.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Puts the previous cursor back now; the destructor then does nothing.
    void release();
    bool isShown() const { return m_Shown; }

private:
    bool m_Shown = false;
};
