/*
 * Fits an error text onto the screen once, at construction, and then waits for a click that leads
 * to the main menu or out of the program. The button is built before the layout, because
 * LayOutMessage takes the message's area from the button's place. Input and Output afterwards work
 * on the finished layout, and the fatal flag picks the wording, the button and the action
 * together.
 */
#include "shell/ErrorMenu.h"

#include "media/Letterbox.h"

#include <cmath>

namespace ErrorMenuDetail
{
const char* const CutMark = " ...";

std::string MessageText(bool fatal, const std::string& description)
{
    return "An error occurred:\n\n   " + description + "\n\n" +
           (fatal ? "The problem cannot be fixed." : "Back to main menu.");
}

// For a button at top 100 with height 50 on an 800 by 600 screen, the area starts at 100 + 50 + 24
// = 174, is 800 - 48 = 752 wide and 600 - 24 - 174 = 402 high.
sf::FloatRect MessageArea(const sf::FloatRect& button, sf::Vector2f screen)
{
    const float top = button.top + button.height + MessageGap;
    return sf::FloatRect(ScreenMargin, top, screen.x - 2.f * ScreenMargin, screen.y - ScreenMargin - top);
}

namespace detail
{
bool HasWordBefore(const sf::String& line, std::size_t blank)
{
    for (std::size_t i = 0; i < blank; ++i)
        if (line[i] != ' ')
            return true;
    return false;
}

// Searches from the end, so the line keeps as many words as it can. Leading blanks do not count as
// a break, such as the three that indent the description; breaking there would leave a line of
// nothing but blanks.
std::size_t LastBreak(const sf::String& line)
{
    for (std::size_t i = line.getSize(); i-- > 0;)
        if (line[i] == ' ' && HasWordBefore(line, i))
            return i;
    return sf::String::InvalidPos;
}

// With room for five characters, "ab cdef" grows to "ab cd"; the e no longer fits, so "ab" is
// closed at the blank and "cd" plus the e goes on as the next line, giving "ab" and "cdef".
sf::String WrapLine(const sf::String& text, const std::function<bool(const sf::String&)>& fits)
{
    sf::String wrapped;
    sf::String line;
    for (std::size_t i = 0; i < text.getSize(); ++i)
    {
        const sf::Uint32 c = text[i];
        // An empty line takes its first character even if that alone is too wide; otherwise an
        // extra empty line would come out before it.
        if (line.isEmpty() || fits(line + c))
        {
            line += c;
            continue;
        }
        if (c == ' ')
        {
            wrapped += line + '\n';
            line.clear();
            continue;
        }
        const std::size_t at = LastBreak(line);
        if (at == sf::String::InvalidPos)
        {
            wrapped += line + '\n';
            line = c;
            continue;
        }
        wrapped += line.substring(0, at) + '\n';
        line = line.substring(at + 1) + c;
    }
    return wrapped + line;
}
} // namespace detail

sf::String WrapLines(const sf::String& text, const std::function<bool(const sf::String&)>& fits)
{
    sf::String wrapped;
    std::size_t start = 0;
    for (std::size_t end = text.find("\n"); end != sf::String::InvalidPos; end = text.find("\n", start))
    {
        wrapped += detail::WrapLine(text.substring(start, end - start), fits) + '\n';
        start = end + 1;
    }
    return wrapped + detail::WrapLine(text.substring(start), fits);
}
} // namespace ErrorMenuDetail

using namespace ErrorMenuDetail;

ErrorMenu::ErrorMenu(MenuServices& services, bool fatal, const std::string& description)
    : services(services),
      fatal(fatal),
      button(CreateButton(services.GetMenuTexture(), fatal ? Buttons::Quit : Buttons::Back, 12, 9)),
      message("", services.GetFont(), MessageSize),
      title(Title::Menu, "Error handling", "", TitleDetail::MenuColour, services.GetFont(),
            services.GetMenuTexture(), services.GetScreenWidth())
{
    LayOutMessage(description);
    services.ResetView();
}

// The largest size at which the whole message fits its place; a description
// too long even for the smallest size is cut shorter until it fits.
void ErrorMenu::LayOutMessage(const std::string& description)
{
    const sf::Vector2f screen(static_cast<float>(services.GetScreenWidth()),
                              static_cast<float>(Letterbox::ScreenHeight));
    const sf::Vector2f buttonSize = gwix::GetSize(button);
    const sf::Vector2f buttonCentre = gwix::GetCenter(button);
    const sf::FloatRect area = MessageArea(
        sf::FloatRect(buttonCentre - buttonSize / 2.f, buttonSize), screen);

    std::string shown = description.size() > MaxShownDescription
                            ? description.substr(0, MaxShownDescription) + CutMark
                            : description;
    for (unsigned size = MessageSize;; --size)
    {
        message.setCharacterSize(size);
        const std::string text = MessageText(fatal, shown);
        sf::Text probe("", services.GetFont(), size);
        // Decoding the bytes as UTF-8 first lets the wrapping work on characters, so a multi-byte
        // letter is not torn at a line end. The probe has the font and size of this attempt, as
        // the widths depend on both.
        message.setString(WrapLines(sf::String::fromUtf8(text.begin(), text.end()), [&](const sf::String& line) {
            probe.setString(line);
            return gwix::GetWidth(probe) <= area.width;
        }));
        if (gwix::GetHeight(message) <= area.height)
            break;
        if (size > SmallestMessageSize)
            continue;
        if (shown.size() <= std::string(CutMark).size())
            break;
        shown = shown.substr(0, shown.size() * 3 / 4) + CutMark;
        ++size;
    }
    gwix::AlignCenter(message);
    // The position places the text's origin, so adding the origin's y brings the text's top down
    // to the area's top. The x is rounded to a whole pixel.
    message.setPosition(std::round(area.left + area.width / 2.f), area.top + message.getOrigin().y);
}

SurfaceAction::Type ErrorMenu::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type ErrorMenu::HandleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return SurfaceAction::QuitApplication;
    if (event.type == sf::Event::MouseButtonPressed && button.IsClicked(true, services.GetMousePosition()))
        return fatal ? SurfaceAction::QuitApplication : SurfaceAction::ShowMainMenu;
    return SurfaceAction::None;
}

const gwix::Button& ErrorMenu::GetButton() const
{
    return button;
}

const sf::Text& ErrorMenu::GetMessage() const
{
    return message;
}

void ErrorMenu::Output()
{
    // No demo level plays behind this screen.
    services.ClearToMenuColor();
    services.Draw(button);
    services.Draw(title, 255);
    services.DrawNative(message);
}
