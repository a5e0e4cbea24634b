/*
 * Reads and writes named text settings through a QSettings object that each opened key owns.
 * Reading tells an absent value, which gives an empty string, from one that is present but not
 * text, which throws. Writing syncs at once, so a failure surfaces in the call that caused it.
 */
#include "ui/settings_store.h"

#include "base/errors.h"
#include "base/messages.h"

#include <QSettings>

namespace zv {

namespace {

class QtSettingsKey : public ISettingsKey {
  public:
    std::string ReadText(const std::string& name) override {
        const QString key = QString::fromStdString(name);
        if (store_.status() != QSettings::NoError || !store_.contains(key))
            return {};
        QVariant value = store_.value(key);
        if (!value.isValid())
            throw Error(FormatMessage(msg::FailedToGetData, name));
        // toString would quietly convert a number or another type, so the type is checked first.
        if (value.typeId() != QMetaType::QString)
            throw Error(FormatMessage(msg::InvalidDataType, name));
        QString text = value.toString();
        // A text value ends at its first NUL.
        qsizetype nul = text.indexOf(QChar(0));
        return (nul < 0 ? text : text.left(nul)).toStdString();
    }

    void WriteText(const std::string& name, const std::string& text) override {
        store_.setValue(QString::fromStdString(name), QString::fromStdString(text));
        // QSettings buffers writes; without the sync the status below might not yet reflect this
        // one.
        store_.sync();
        if (store_.status() != QSettings::NoError)
            throw Error(FormatMessage(msg::FailedToSetData, name));
    }

  private:
    QSettings store_{settings::Organisation, settings::Application};
};

} // namespace

std::unique_ptr<ISettingsKey> QtSettingsStore::Open() {
    return std::make_unique<QtSettingsKey>();
}

} // namespace zv
