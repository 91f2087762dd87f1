// The browser's GL call filter, in front of entry points that write down what reaches them: the
// switches, the depth mask, the texture unit and the vertex array reach the context before the
// call that needs them, exactly where they differ, and the blend function is one piece of state
// whichever call set it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gl_api.h"
#include "client/web/gl_state_cache.h"

namespace {

std::vector<std::string> sentCalls;

void note(const char* name, long a = 0, long b = 0) {
    sentCalls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
}

class GlStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
#define FOOTBALL_GL_SAVE(type, name) saved_.name = gl::name;
        FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_SAVE)
#undef FOOTBALL_GL_SAVE
        sentCalls.clear();
        gl::glEnable = [](GLenum c) { note("enable", c); };
        gl::glDisable = [](GLenum c) { note("disable", c); };
        gl::glDepthMask = [](GLboolean on) { note("depthMask", on); };
        gl::glActiveTexture = [](GLenum u) { note("activeTexture", u - GL_TEXTURE0); };
        gl::glBindTexture = [](GLenum, GLuint t) { note("bindTexture", t); };
        gl::glTexParameteri = [](GLenum, GLenum n, GLint v) { note("texParameteri", n, v); };
        gl::glDrawArrays = [](GLenum, GLint first, GLsizei) { note("drawArrays", first); };
        gl::glClear = [](GLbitfield m) { note("clear", m); };
        gl::glBlendFunc = [](GLenum s, GLenum d) { note("blendFunc", s, d); };
        gl::glBlendFuncSeparate = [](GLenum s, GLenum d, GLenum, GLenum) { note("blendFuncSeparate", s, d); };
        gl::glPolygonOffset = [](GLfloat f, GLfloat u) { note("polygonOffset", long(f), long(u)); };
        gl::glBindVertexArray = [](GLuint a) { note("bindVertexArray", a); };
        gl::glDeleteVertexArrays = [](GLsizei, const GLuint* a) { note("deleteVertexArrays", *a); };
        gl::glBindBuffer = [](GLenum t, GLuint b) { note("bindBuffer", t, b); };
        gl::glBindBufferBase = [](GLenum, GLuint at, GLuint b) { note("bindBufferBase", at, b); };
        gl::glDeleteBuffers = [](GLsizei, const GLuint* b) { note("deleteBuffers", *b); };
        gl::glVertexAttribPointer = [](GLuint at, GLint n, GLenum, GLboolean, GLsizei, const void*) { note("vertexAttribPointer", at, n); };
        gl::keepState();
    }
    void TearDown() override {
#define FOOTBALL_GL_RESTORE(type, name) gl::name = saved_.name;
        FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_RESTORE)
#undef FOOTBALL_GL_RESTORE
    }

    // What reached the context since the last look.
    static std::vector<std::string> taken() {
        std::vector<std::string> out;
        out.swap(sentCalls);
        return out;
    }

private:
    struct Saved {
#define FOOTBALL_GL_SLOT(type, name) type name = nullptr;
        FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_SLOT)
#undef FOOTBALL_GL_SLOT
    } saved_;
};

using Calls = std::vector<std::string>;

TEST_F(GlStateCacheTest, SwitchesAndDepthMaskReachTheContextBeforeTheDrawThatNeedsThem) {
    gl::glEnable(GL_BLEND);
    gl::glDepthMask(GL_FALSE);
    EXPECT_EQ(taken(), Calls{});
    gl::glDrawArrays(GL_TRIANGLES, 1, 3);
    EXPECT_EQ(taken(), (Calls{"enable 3042 0", "depthMask 0 0", "drawArrays 1 0"}));

    // A pass that restores what the next pass sets again costs nothing.
    gl::glDisable(GL_BLEND);
    gl::glDepthMask(GL_TRUE);
    gl::glEnable(GL_BLEND);
    gl::glDepthMask(GL_FALSE);
    gl::glDrawArrays(GL_TRIANGLES, 2, 3);
    EXPECT_EQ(taken(), Calls{"drawArrays 2 0"});

    // What does change is sent before a clear too, each switch once.
    gl::glDisable(GL_BLEND);
    gl::glEnable(GL_DEPTH_TEST);
    gl::glDisable(GL_DEPTH_TEST);
    gl::glDepthMask(GL_TRUE);
    gl::glClear(GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(taken(), (Calls{"disable 3042 0", "disable 2929 0", "depthMask 1 0", "clear 256 0"}));
    EXPECT_GT(gl::droppedCalls(), 0u);
}

TEST_F(GlStateCacheTest, TheTextureUnitIsSentOnlyForACallThatActsOnIt) {
    gl::glActiveTexture(GL_TEXTURE0 + 2);
    gl::glBindTexture(GL_TEXTURE_2D, 7);
    gl::glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(taken(), (Calls{"activeTexture 2 0", "bindTexture 7 0"}));

    // The same binding on its unit again: neither the unit nor the binding is sent.
    gl::glActiveTexture(GL_TEXTURE0 + 2);
    gl::glBindTexture(GL_TEXTURE_2D, 7);
    gl::glActiveTexture(GL_TEXTURE0);
    gl::glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(taken(), Calls{"drawArrays 0 0"});

    // The unit waiting to be sent goes before a texture parameter.
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    EXPECT_EQ(taken(), (Calls{"activeTexture 0 0", "texParameteri 10241 9729"}));
}

TEST_F(GlStateCacheTest, TheVertexArrayIsSentOnlyForACallThatReadsOrChangesIt) {
    // A pass that unbinds its array for the next pass to bind another costs one bind.
    gl::glBindVertexArray(4);
    gl::glDrawArrays(GL_TRIANGLES, 0, 3);
    gl::glBindVertexArray(0);
    gl::glBindVertexArray(5);
    gl::glDrawArrays(GL_TRIANGLES, 3, 3);
    EXPECT_EQ(taken(), (Calls{"bindVertexArray 4 0", "drawArrays 0 0", "bindVertexArray 5 0", "drawArrays 3 0"}));

    // Back to the one the browser holds: nothing is sent.
    gl::glBindVertexArray(0);
    gl::glBindVertexArray(5);
    gl::glDrawArrays(GL_TRIANGLES, 6, 3);
    EXPECT_EQ(taken(), Calls{"drawArrays 6 0"});

    // What a vertex array holds is set on the one wanted; the array buffer binding is not its.
    gl::glBindVertexArray(6);
    gl::glBindBuffer(GL_ARRAY_BUFFER, 9);
    EXPECT_EQ(taken(), (Calls{"bindBuffer 34962 9"}));
    gl::glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::glBindVertexArray(7);
    gl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 8);
    EXPECT_EQ(taken(), (Calls{"bindVertexArray 6 0", "vertexAttribPointer 2 3", "bindVertexArray 7 0", "bindBuffer 34963 8"}));

    // Deleting the bound array leaves none bound: binding it after is sent.
    const GLuint seven = 7;
    gl::glDeleteVertexArrays(1, &seven);
    gl::glBindVertexArray(0);
    gl::glDrawArrays(GL_TRIANGLES, 0, 3);
    gl::glBindVertexArray(5);
    gl::glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(taken(), (Calls{"deleteVertexArrays 7 0", "drawArrays 0 0", "bindVertexArray 5 0", "drawArrays 0 0"}));
}

TEST_F(GlStateCacheTest, AUniformBufferBoundToItsBlockAgainIsNotSent) {
    gl::glBindBufferBase(GL_UNIFORM_BUFFER, 0, 4);
    gl::glBindBufferBase(GL_UNIFORM_BUFFER, 0, 4);
    EXPECT_EQ(taken(), Calls{"bindBufferBase 0 4"});
    // Another buffer on the uniform binding: binding the block again puts it back there too.
    gl::glBindBuffer(GL_UNIFORM_BUFFER, 5);
    gl::glBindBufferBase(GL_UNIFORM_BUFFER, 0, 4);
    EXPECT_EQ(taken(), (Calls{"bindBuffer 35345 5", "bindBufferBase 0 4"}));
    // A deleted buffer is bound nowhere: binding one with its number again is sent.
    const GLuint four = 4;
    gl::glDeleteBuffers(1, &four);
    gl::glBindBufferBase(GL_UNIFORM_BUFFER, 0, 4);
    EXPECT_EQ(taken(), (Calls{"deleteBuffers 4 0", "bindBufferBase 0 4"}));
}

TEST_F(GlStateCacheTest, TheBlendFunctionIsOneStateForBothCalls) {
    gl::glBlendFunc(GL_DST_COLOR, GL_ZERO);
    gl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Back to the first: the separate call in between changed it, so it is sent.
    gl::glBlendFunc(GL_DST_COLOR, GL_ZERO);
    gl::glBlendFunc(GL_DST_COLOR, GL_ZERO);
    EXPECT_EQ(taken(), (Calls{"blendFunc 774 0", "blendFuncSeparate 770 771", "blendFunc 774 0"}));
    gl::glPolygonOffset(-1.0f, -4.0f);
    gl::glPolygonOffset(-1.0f, -4.0f);
    gl::glPolygonOffset(-1.0f, -2.0f);
    EXPECT_EQ(taken(), (Calls{"polygonOffset -1 -4", "polygonOffset -1 -2"}));
}

}  // namespace
