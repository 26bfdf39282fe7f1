// The one program of the GL device: the fixed-function stage 0 of the original device (colour and
// alpha operations over texture, diffuse and texture factor), alpha test and table fog.
#pragma once

namespace host::glshaders {

// Preceded by "#version 330 core" and "const bool uPretransformed = ...;".
inline const char* const kVertex = R"(
in vec4 aPosition; // x, y, z and rhw when pre-transformed; w reads 1 for world vertices
in vec4 aDiffuse;
in vec2 aUv;
uniform mat4 uWvp;
uniform mat4 uWv;
uniform vec2 uTarget;
uniform vec2 uHalfPixel;
out vec4 vDiffuse;
out vec2 vUv;
out float vFogDepth;
void main() {
    if (uPretransformed) {
        // Target pixels, centres on integer coordinates; 1 / rhw keeps perspective-correct texturing.
        float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = (aPosition.xy + 0.5) / uTarget * 2.0 - 1.0; // rows run top-down in the target
        gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
        vFogDepth = w;
    } else {
        vec4 p = vec4(aPosition.xyz, 1.0);
        vec4 c = uWvp * p;
        c.y = -c.y;                // the target's rows run top-down
        c.xy += uHalfPixel * c.w;  // pixel centres on integer coordinates
        c.z = c.z * 2.0 - c.w;     // depth 0..1 to GL's -1..1
        gl_Position = c;
        vFogDepth = (uWv * p).z;
    }
    vDiffuse = aDiffuse;
    vUv = aUv;
}
)";

// Preceded by "#version 330 core" and the constants of its state: uColorOp, uColorArg1, uColorArg2,
// uAlphaOp, uAlphaArg1, uAlphaArg2, uHasTexture, uFogMode (0 none, 1 exp, 2 exp2, 3 linear) and
// uAlphaFunc (0: no alpha test).
inline const char* const kFragment = R"(
in vec4 vDiffuse;
in vec2 vUv;
in float vFogDepth;
uniform sampler2D uTexture;
uniform vec4 uTFactor;
uniform float uAlphaRef;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;
uniform vec3 uFogColour;
out vec4 fragColour;

vec4 argument(int a, vec4 texel) {
    int which = a & 15;
    vec4 v = which == 2 ? texel : which == 3 ? uTFactor : which == 4 ? vec4(0.0) : vDiffuse;
    if ((a & 16) != 0) v = vec4(1.0) - v; // complement
    if ((a & 32) != 0) v = vec4(v.a);     // alpha replicate
    return v;
}

vec4 combine(int op, vec4 a1, vec4 a2) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return 2.0 * a1 * a2;
    if (op == 6) return 4.0 * a1 * a2;
    if (op == 7) return a1 + a2;
    return vDiffuse; // disabled
}

// With no texture bound the operation leaves the diffuse: nothing to add, one to multiply by.
vec4 missingTexel(int op) {
    if (op == 4 || op == 5 || op == 6) return vec4(1.0);
    if (op == 7) return vec4(0.0);
    return vDiffuse;
}

bool passes(int func, float a, float ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 t = uHasTexture ? texture(uTexture, vUv) : vec4(0.0);
    vec4 tc = uHasTexture ? t : missingTexel(uColorOp);
    vec4 ta = uHasTexture ? t : missingTexel(uAlphaOp);
    vec3 rgb = uColorOp == 1 ? vDiffuse.rgb : combine(uColorOp, argument(uColorArg1, tc), argument(uColorArg2, tc)).rgb;
    float alpha = uAlphaOp == 1 ? vDiffuse.a : combine(uAlphaOp, argument(uAlphaArg1, ta), argument(uAlphaArg2, ta)).a;
    rgb = clamp(rgb, 0.0, 1.0);
    alpha = clamp(alpha, 0.0, 1.0);
    if (uAlphaFunc != 0 && !passes(uAlphaFunc, floor(alpha * 255.0 + 0.5), uAlphaRef)) discard;
    if (uFogMode != 0) {
        float d = vFogDepth;
        float f;
        if (uFogMode == 3) f = uFogEnd > uFogStart ? (uFogEnd - d) / (uFogEnd - uFogStart) : (d < uFogEnd ? 1.0 : 0.0);
        else if (uFogMode == 1) f = exp(-d * uFogDensity);
        else f = exp(-(d * uFogDensity) * (d * uFogDensity));
        rgb = mix(uFogColour, rgb, clamp(f, 0.0, 1.0));
    }
    fragColour = vec4(rgb, alpha);
}
)";

} // namespace host::glshaders
