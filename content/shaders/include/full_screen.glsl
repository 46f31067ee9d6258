// One triangle that covers the target, at the far plane. vUv runs from 0 to 1 across the target.

varying vec2 vUv;

#ifdef VERTEX
void main() {
    vUv = vec2((gl_VertexID & 1) * 2, gl_VertexID & 2);
    gl_Position = vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
}
#else
out vec4 fragment;
#endif
