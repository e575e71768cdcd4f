#pragma once

#include <any>
#include <span>
#include <string>
#include <variant>

// The rows of the seven configuration tables. Field names match the JSON member names
// of the shipped tables one to one, which is why some of them read oddly.
namespace ServerBase::Config {

// Common to every row: lets generic code ask for the key without knowing the row type.
class IConfigBase {
  public:
    virtual ~IConfigBase() = default;
    // The row's ID, boxed as an int.
    virtual std::any GetKey() const = 0;

  protected:
    IConfigBase() = default;
    IConfigBase(const IConfigBase&) = default;
    IConfigBase& operator=(const IConfigBase&) = default;
};

// A prize of the lucky dial.
class Dial : public IConfigBase {
  public:
    int ID = 0;
    int weight = 0;
    int rewardType = 0;
    int rewardValue = 0;
    std::string picShow;
    int dialType = 0;
    int singleUse = 0;
    // The prize that stands in when this one's item is owned already; < 1 = none.
    int addItem = 0;

    std::any GetKey() const override { return ID; }
};

// A global parameter, kept as text; see GlobalParams for the conversions.
class Global : public IConfigBase {
  public:
    int ID = 0;
    std::string value;

    std::any GetKey() const override { return ID; }
};

// A pencil or a glass decoration.
class Item : public IConfigBase {
  public:
    int ID = 0;
    int itemType = 0;
    int itemPrice = 0;
    int buff = 0;
    std::string pencilColor;
    std::string showIcon;
    std::string gameIcon;
    int decorationType = 0;
    std::string ink;
    std::string inkBar;
    int getType = 0;
    std::string showText;
    std::string showEnglishText;

    std::any GetKey() const override { return ID; }
};

// A display text in both languages.
class Language : public IConfigBase {
  public:
    int ID = 0;
    std::string Chinese;
    std::string English;

    std::any GetKey() const override { return ID; }
};

class Level : public IConfigBase {
  public:
    int ID = 0;
    std::string levelName;
    std::string levelEnglishName;
    int levelType = 0;
    int fromSection = 0;
    int levelStar = 0;
    int golden1 = 0;
    int golden2 = 0;
    int golden3 = 0;
    int coefficient = 0;
    int levelGoal = 0;
    int oneStar = 0;
    int twoStar = 0;
    int threeStar = 0;

    std::any GetKey() const override { return ID; }
};

class Section : public IConfigBase {
  public:
    int ID = 0;
    int unlock = 0;
    std::string icon;

    std::any GetKey() const override { return ID; }
};

// A day of a sign-in cycle.
class Sign : public IConfigBase {
  public:
    int ID = 0;
    std::string textShow;
    std::string textShowEnglish;
    std::string dayText;
    std::string dayTextEnglish;
    int rewardType = 0;
    int rewardValue = 0;
    std::string picShow;
    int loopType = 0;

    std::any GetKey() const override { return ID; }
};

// The layout of a row type: which JSON member fills which field. The loader is written
// once against these lists, so a new column is one line here and nothing else.
template <typename T>
struct FieldBinding {
    const char* name;
    std::variant<int T::*, std::string T::*> member;
};

template <typename T>
std::span<const FieldBinding<T>> FieldsOf();

template <>
std::span<const FieldBinding<Dial>> FieldsOf<Dial>();
template <>
std::span<const FieldBinding<Global>> FieldsOf<Global>();
template <>
std::span<const FieldBinding<Item>> FieldsOf<Item>();
template <>
std::span<const FieldBinding<Language>> FieldsOf<Language>();
template <>
std::span<const FieldBinding<Level>> FieldsOf<Level>();
template <>
std::span<const FieldBinding<Section>> FieldsOf<Section>();
template <>
std::span<const FieldBinding<Sign>> FieldsOf<Sign>();

}  // namespace ServerBase::Config
