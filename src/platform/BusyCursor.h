#pragma once

// Shows the busy cursor (the arrow with the busy sign: a Cancel button or
// the window's progress still answers) over the whole program while an
// operation that may take noticeably long runs, and puts the previous cursor back when it goes
// out of scope, however the scope is left (a return, an error, an exception).
// Nested ones are fine: each puts back what it found. A question or message
// shown meanwhile is answered under the ordinary arrow (see Answering).
class BusyCursor
{
public:
    // While a dialog asks the user something: the arrow over a busy cursor,
    // and the busy cursor again afterwards. Nothing when none is shown.
    class Answering
    {
    public:
        Answering();
        ~Answering();
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;

    private:
        bool m_Shown = false;
    };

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
