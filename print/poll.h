// The polling points of a print run: after every page header, graphics line
// and caption the printing code asks its poller whether the user wants to
// pause; the poller may set the catalogue job's stop request.
#pragma once

class PrintPoll {
  public:
    virtual ~PrintPoll() = default;
    virtual void poll() = 0;
};
