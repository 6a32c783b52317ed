// Characters that GBK lacks (Hangul, emoji, CJK Extension B, Latin letters with marks, the
// private-use characters of code page 936) through the staff list and panel: "修改资料" and
// "添加/修改用户资料" store them as they are, the list and the clipboard show them; a table
// that cannot hold one refuses the save with its message and keeps the record.
#include "staff_window_fixture.h"
#include "text_literals.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Texts that GBK lacks, each with GBK characters around some of them.
const char* const korean_address = "서울 강남";
const char* const emoji_remark = "表情😀𠀀尾";
const char* const latin_nickname = "Ñ™";

class staff_panel_characters_test : public staff_window_fixture {
protected:
    QWidget& characters_panel() {
        auto* found = window->findChild<QGroupBox*>(q("分组框2"));
        EXPECT_TRUE(found);
        return *found;
    }
    QLineEdit& characters_box(const char* name) {
        auto* found = characters_panel().findChild<QLineEdit*>(q(name));
        EXPECT_TRUE(found) << name;
        return *found;
    }
    void open_record_of(const std::string& yy) {
        choose(staff(), row_of(staff(), yy), "修改资料");
        wait_until_not_busy();
    }
    void save_panel() {
        QTest::mouseClick(characters_panel().findChild<QPushButton*>(q("查询按钮2")), Qt::LeftButton);
        wait_until_not_busy();
    }
    // The fields that hold the texts, as stored (UTF-8).
    std::vector<std::string> stored_texts(const std::string& yy) const {
        return db().column("SELECT CONCAT_WS('|', `昵称`, `部门`, `职位`, `审核人`, `地址`, `备注`) FROM `" +
                           own_table + "` WHERE `YY号`=" + sql_value_utf8(db().connection(), yy));
    }
};

TEST_F(staff_panel_characters_test, editing_and_saving_keep_every_character) {
    member m{"5601", latin_nickname};
    m.address = korean_address;
    m.remark = emoji_remark;
    add_member(m);
    open_window();
    refresh();
    const std::vector<std::string> as_added = {std::string(latin_nickname) + "|部门|职位|审核|" + korean_address + "|" +
                                               emoji_remark};
    ASSERT_EQ(stored_texts("5601"), as_added);
    EXPECT_EQ(column(staff(), address_column), std::vector<std::string>{korean_address});

    // Opening the record rewrites it at once: with what it held.
    open_record_of("5601");
    EXPECT_EQ(stored_texts("5601"), as_added);
    EXPECT_EQ(characters_box("地址").text(), q(korean_address));
    EXPECT_EQ(characters_box("备注编辑框1").text(), q(emoji_remark));
    EXPECT_EQ(characters_box("昵称编辑框").text(), q(latin_nickname));
    EXPECT_EQ(shown, std::vector<std::string>{});

    // Saved as the boxes hold them, a department and a reviewer typed beyond GBK too.
    characters_panel().findChild<QComboBox*>(q("组合框1"))->setEditText(q("Ñ部"));
    characters_box("审核人编辑框").setText(q("𠀀审"));
    save_panel();
    EXPECT_EQ(stored_texts("5601"), std::vector<std::string>{std::string(latin_nickname) + "|Ñ部|职位|𠀀审|" +
                                                             korean_address + "|" + emoji_remark});
    EXPECT_EQ(shown, std::vector<std::string>{});
    wait_for_refreshes();
    EXPECT_EQ(column(staff(), remark_column), std::vector<std::string>{emoji_remark});

    choose(staff(), 0, "复制本行");
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(q("用户昵称：Ñ™\r\n部门：Ñ部\r\n"))) << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(q("\r\n审核人/考核人：𠀀审\r\n地址：서울 강남\r\n备注：表情😀𠀀尾")))
        << copied.toStdString();
}

// The private-use characters that databases filled through code page 936 hold: opening the
// record with "修改资料", which rewrites it at once, then leaving with "退出" or saving it
// as it shows, keeps them.
TEST_F(staff_panel_characters_test, opening_leaving_and_saving_keep_the_private_use_characters_of_code_page_936) {
    member m{"5604", "竖\uE78D排"};
    m.address = "\uE816\uE855\uE864";
    add_member(m);
    db().execute("UPDATE `" + own_table + "` SET `部门` = " + sql_value_utf8(db().connection(), "\uE78E部") +
                 " WHERE `YY号` = '5604'");
    open_window();
    refresh();
    const std::vector<std::string> as_added = {"竖\uE78D排|\uE78E部|职位|审核|\uE816\uE855\uE864|"};
    ASSERT_EQ(stored_texts("5604"), as_added);

    open_record_of("5604");
    EXPECT_EQ(stored_texts("5604"), as_added);
    EXPECT_EQ(characters_box("地址").text(), q("\uE816\uE855\uE864"));
    EXPECT_EQ(characters_panel().findChild<QComboBox*>(q("组合框1"))->currentText(), q("\uE78E部"));
    QTest::mouseClick(characters_panel().findChild<QPushButton*>(q("查询按钮1")), Qt::LeftButton);
    EXPECT_FALSE(characters_panel().isVisible());
    EXPECT_EQ(stored_texts("5604"), as_added);

    characters_panel().show();
    save_panel();
    EXPECT_EQ(stored_texts("5604"), as_added);
    EXPECT_EQ(shown, std::vector<std::string>{});
}

// A staff table in the 3-byte utf8 of the earlier programs holds Hangul but no emoji: a
// save that would need one fails with its message, and the record stays as it was.
TEST_F(staff_panel_characters_test, a_table_that_cannot_hold_a_character_refuses_the_save) {
    db().execute("ALTER TABLE `" + own_table + "` CONVERT TO CHARACTER SET utf8");
    member m{"5602", "小明"};
    m.address = korean_address;
    add_member(m);
    open_window();
    refresh();
    open_record_of("5602");
    const std::vector<std::string> before = stored_texts("5602");
    ASSERT_EQ(before, std::vector<std::string>{std::string("小明|部门|职位|审核|") + korean_address + "|"});

    characters_box("备注编辑框1").setText(q(emoji_remark));
    save_panel();
    EXPECT_EQ(shown, std::vector<std::string>{"添加失败|信息："});
    EXPECT_EQ(stored_texts("5602"), before);

    // A new member of that table: refused, and nothing added.
    shown.clear();
    characters_box("YY号编辑框").setText("5603");
    save_panel();
    EXPECT_EQ(shown, std::vector<std::string>{"添加失败|信息："});
    EXPECT_EQ(stored_texts("5603"), std::vector<std::string>{});
    EXPECT_EQ(stored_texts("5602"), before);
}

}  // namespace
