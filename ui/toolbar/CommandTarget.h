#pragma once

// A window that carries out menu and toolbar commands. A command that no
// window handles is never shown: menus and toolbars leave it out.
class CommandTarget {
  public:
    virtual bool HandlesCommand(int commandId) const = 0;
    virtual void OnCommand(int commandId) = 0;

  protected:
    ~CommandTarget() = default;
};
