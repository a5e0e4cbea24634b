#pragma once

#include <span>
#include <string_view>

namespace zv {

// One heading that handlers of an event were seen with, and how often.
struct EventHeading {
    std::string_view Event;
    std::string_view Heading;
    int Seen;
};

// What real Zorvane 3 forms were seen to publish on one class.
struct ClassVocabulary {
    std::string_view Class;
    int Objects; // objects of the class seen
    int Forms;   // forms they were seen in
    // Properties seen in forms of Zorvane 3 itself, as form text names them
    // ("Font.Name", "Size.Values").
    std::span<const std::string_view> Properties;
    // Names seen only in forms of later versions: Zorvane 3 does not read them.
    std::span<const std::string_view> Later;
    std::span<const EventHeading> Events;
};

// Every class of the vocabulary, in the order of the data it was made from.
std::span<const ClassVocabulary> VocabularyClasses();

// The class of that name, compared without regard to case; null when the
// vocabulary does not list it.
const ClassVocabulary* FindClassVocabulary(std::string_view className);

// Whether Zorvane 3 publishes the property on the class: listed for it
// (without regard to case, as the form reader compares), or Name or Tag,
// which every component has.
bool Publishes(const ClassVocabulary& vocabulary, std::string_view property);

} // namespace zv
